/*
 * Builds the description of the add-in's COM class on the first call and returns that same object
 * afterwards.
 */
#include "sample/mevPellorn_TLB.h"

namespace mev::mevPellorn_TLB {

const TAutoClass& MEV_PellornClass() {
  static const TAutoClass cls{
      "MEV_Pellorn",    "MEV_Pellorn Object", CLASS_MEV_Pellorn,    IID_IMEV_Pellorn,  {},
      LIBID_mevPellorn, kLibraryMajorVersion, kLibraryMinorVersion, kLibraryHelpString};
  return cls;
}

}  // namespace mev::mevPellorn_TLB
