#pragma once
// The COM ABI of the project, the same names on every platform. On Windows they are the SDK's;
// on POSIX they are declared under platform/com/posix and served by the runtime in
// libmev_platform. Code includes this header and never asks which platform it is on.
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <ocidl.h>
#include <ole2.h>
#include <oleauto.h>
#include <olectl.h>
#include <windows.h>
#include "platform/com/guid_parse.h"
#else
#include "platform/com/posix/api.h"
#include "platform/com/posix/guid.h"
#include "platform/com/posix/hresult.h"
#include "platform/com/posix/interfaces.h"
#include "platform/com/posix/oleauto_types.h"
#include "platform/com/posix/win_types.h"
#endif

#include "platform/com/standard_iids.h"
