// The common test headers and the framework's, for the tests of the framework and the sample.
#pragma once

#include "tests/pch/common_headers.h"

#include "framework/addin/factory.h"
#include "framework/addin/framework_errors.h"
#include "framework/addin/module.h"
#include "framework/bars/command_bar_controls.h"
#include "framework/bars/command_bar_popup.h"
#include "framework/host/host_calls.h"
#include "hostsim/host/host_config.h"
#include "platform/comserver/com_server.h"
#include "platform/ole/late_binding.h"
#include "platform/vcl/class_builder.h"
#include "platform/vcl/filer.h"
#include "platform/vcl/form_tree.h"
#include "tests/framework/bar_fixture.h"
#include "tests/framework/test_addin.h"
