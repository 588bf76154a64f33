#pragma once
// Everything the framework and the hosts share about the Office object models.
#include "hostmodel/addin_designer.h"
#include "hostmodel/event_table.h"
#include "hostmodel/hosts.h"
#include "hostmodel/office.h"
