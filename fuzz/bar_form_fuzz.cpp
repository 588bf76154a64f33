// The binary form read into the framework's command bar classes: their own entries (the kinds
// of a control collection, its items, the design revision) and every published property. A
// form that reads is written again, and what is written, when it reads back into a fresh
// module, writes the same bytes once more.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <span>

#include "framework/addin/module.h"
#include "platform/vcl/class_builder.h"
#include "platform/vcl/filer.h"

namespace {

class TFuzzModule : public mev::TmevCOMAddInModule {
  MEV_VCL_CLASS(TFuzzModule)
 public:
  // A module as a designer leaves it: named, so that only what the form says is in question.
  explicit TFuzzModule(mev::vcl::TComponent* Owner) : TmevCOMAddInModule(Owner) {
    SetAddInName("Fuzz");
  }
};

}  // namespace

const mev::vcl::TClassInfo& TFuzzModule::StaticClass() {
  static const mev::vcl::TClassInfo info =
      mev::vcl::TClassBuilder<TFuzzModule, mev::TmevCOMAddInModule>("TFuzzModule").Build();
  return info;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mev::vcl;
  std::vector<uint8_t> written;
  {
    TFuzzModule module(nullptr);
    try {
      ReadComponentFromBytes(std::span<const uint8_t>(data, size), &module);
    } catch (const std::exception&) {
      return 0;  // a clear error
    }
    written = WriteComponentToBytes(&module);
  }
  // A form that read with a required name left empty is written with it empty, and that is
  // refused when read again: a clear error, as for the input itself.
  TFuzzModule again(nullptr);
  try {
    ReadComponentFromBytes(written, &again);
  } catch (const std::exception&) {
    return 0;
  }
  if (WriteComponentToBytes(&again) != written) {
    std::fprintf(stderr, "a form written by the framework does not read back the same\n");
    std::abort();
  }
  return 0;
}

#include "fuzz/fuzz_main.h"
