// The names and class ID under which this test program registers its test add-in. Compiled
// into each program with definitions of its own, so that programs sharing one registry
// (Windows) never meet each other's add-in.
#include "tests/framework/test_addin.h"

#ifndef MEV_TEST_SERVER_NAME
#define MEV_TEST_SERVER_NAME "mevFrameworkTest"
#endif
#ifndef MEV_TEST_CLASS_ID
#define MEV_TEST_CLASS_ID "6E1D3A52-9C41-4B7E-A0F1-2D5C8B7E4F10"
#endif

namespace mev::test {

const char kTestServerName[] = MEV_TEST_SERVER_NAME;
const char kTestProgID[] = MEV_TEST_SERVER_NAME ".TestAddIn";
// Constant-initialised, so that the test class description may copy it at start-up.
constinit const CLSID kTestClassId = ParseGuid(MEV_TEST_CLASS_ID);

}  // namespace mev::test
