// The costs of the COM helpers on the paths that every host call takes: text conversion (all
// text to and from a host crosses it), a late-bound call with its DISPID resolved once, and
// a by-reference write as a sink does it.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ole/com_object.h"
#include "platform/ole/late_binding.h"
#include "platform/ole/ole_variant.h"
#include "platform/ole/strings.h"

namespace {

// Mixed text: ASCII with accented letters and a character outside the BMP.
std::string SampleText(std::size_t bytes) {
  const std::string piece = "Caption \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80 ";
  std::string text;
  while (text.size() < bytes) text += piece;
  return text;
}

void BM_Utf8ToWide(benchmark::State& state) {
  const std::string text = SampleText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(mev::Utf8ToWide(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Utf8ToWide)->Range(64, 1 << 20);

void BM_WideToUtf8(benchmark::State& state) {
  const mev::WideString text =
      mev::Utf8ToWide(SampleText(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(mev::WideToUtf8(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() * 2));
}
BENCHMARK(BM_WideToUtf8)->Range(64, 1 << 20);

// A dispatch object with one member that answers at once.
class Echo : public mev::ComObject<Echo, IDispatch> {
 public:
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) noexcept override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID,
                                          DISPID* ids) noexcept override {
    ids[0] = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO*, UINT*) noexcept override {
    if (result && params->cArgs) VariantCopy(result, &params->rgvarg[0]);
    return S_OK;
  }
};

void BM_LateBoundCallResolvedOnce(benchmark::State& state) {
  auto echo = mev::MakeComObject<Echo>();
  mev::Dispatch object{mev::ComPtr<IDispatch>(echo.get())};
  for (auto _ : state) benchmark::DoNotOptimize(object.Call("Tag", OLESTR("Button1"), 1));
}
BENCHMARK(BM_LateBoundCallResolvedOnce);

void BM_LateBoundCallResolvedEachTime(benchmark::State& state) {
  auto echo = mev::MakeComObject<Echo>();
  for (auto _ : state)
    benchmark::DoNotOptimize(mev::CallMethod(echo.get(), "Tag", OLESTR("Button1"), 1));
}
BENCHMARK(BM_LateBoundCallResolvedEachTime);

void BM_ByRefWrite(benchmark::State& state) {
  VARIANT_BOOL cancel = VARIANT_FALSE;
  VARIANT raw;
  VariantInit(&raw);
  raw.vt = VT_BYREF | VT_BOOL;
  raw.pboolVal = &cancel;
  mev::OleVariant ref(raw);
  bool value = false;
  for (auto _ : state) {
    ref.SetValue(value = !value);
    benchmark::DoNotOptimize(cancel);
  }
}
BENCHMARK(BM_ByRefWrite);

}  // namespace
