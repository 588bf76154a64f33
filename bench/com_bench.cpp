// The COM runtime's cost where late binding spends it: strings made and copied for every
// argument, and variants converted between numbers and text.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/com/com.h"

namespace {

std::basic_string<OLECHAR> Text(std::size_t n) {
  return std::basic_string<OLECHAR>(n, static_cast<OLECHAR>('x'));
}

void BM_BstrAllocFree(benchmark::State& state) {
  const auto text = Text(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    BSTR s = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    // Makes the string count as used, so that the compiler cannot drop the allocation.
    benchmark::DoNotOptimize(s);
    SysFreeString(s);
  }
  // Counts characters only, not the length prefix or the terminator: with a two-byte OLECHAR, 8
  // characters are 16 bytes per iteration.
  state.SetBytesProcessed(state.iterations() * state.range(0) * sizeof(OLECHAR));
}
// The range is in characters, not bytes, and ends at 64 << 10 = 65536.
BENCHMARK(BM_BstrAllocFree)->Range(8, 64 << 10);

void BM_VariantCopyString(benchmark::State& state) {
  const auto text = Text(static_cast<std::size_t>(state.range(0)));
  VARIANT src, dst;
  VariantInit(&src);
  VariantInit(&dst);
  src.vt = VT_BSTR;
  src.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  for (auto _ : state) {
    // VariantCopy clears its destination first, so from the second iteration on the time includes
    // freeing the previous copy. Only the last copy is left for the VariantClear below.
    VariantCopy(&dst, &src);
    benchmark::DoNotOptimize(dst.bstrVal);
  }
  VariantClear(&dst);
  VariantClear(&src);
  state.SetBytesProcessed(state.iterations() * state.range(0) * sizeof(OLECHAR));
}
BENCHMARK(BM_VariantCopyString)->Range(8, 64 << 10);

// Takes over src: the VariantClear at the end frees its string, so callers must not clear their
// variant themselves. Each conversion releases the previous result in dst before it stores the new
// one.
void ChangeType(benchmark::State& state, VARIANT src, VARTYPE vt) {
  VARIANT dst;
  VariantInit(&dst);
  for (auto _ : state) {
    if (FAILED(VariantChangeType(&dst, &src, 0, vt))) state.SkipWithError("conversion failed");
    // The eight bytes of llVal overlay whatever the conversion stored, be it a string pointer, an
    // integer or a double.
    benchmark::DoNotOptimize(dst.llVal);
  }
  VariantClear(&dst);
  VariantClear(&src);
}

void BM_DoubleToText(benchmark::State& state) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = 1234.5678;
  ChangeType(state, v, VT_BSTR);
}
BENCHMARK(BM_DoubleToText);

// The same in a named locale: no look-up of the user's locale in the registry.
void BM_DoubleToTextInvariant(benchmark::State& state) {
  VARIANT src, dst;
  VariantInit(&src);
  VariantInit(&dst);
  src.vt = VT_R8;
  src.dblVal = 1234.5678;
  for (auto _ : state) {
    if (FAILED(VariantChangeTypeEx(&dst, &src, LOCALE_INVARIANT, 0, VT_BSTR))) {
      state.SkipWithError("conversion failed");
    }
    benchmark::DoNotOptimize(dst.bstrVal);
  }
  // Frees the last string; src holds a plain double and owns nothing.
  VariantClear(&dst);
}
BENCHMARK(BM_DoubleToTextInvariant);

void BM_DecimalToText(benchmark::State& state) {
  VARIANT v;
  v.decVal = DECIMAL{};
  v.decVal.Hi32 = 0xFFFFFFFF;
  v.decVal.Lo64 = ~0ULL;
  v.decVal.scale = 28;
  // Set last, because a DECIMAL overlays the whole VARIANT and the assignment to decVal above
  // overwrites vt. All 96 bits set with scale 28 give 7.9228162514264337593543950335, which has
  // the full 29 digits.
  v.vt = VT_DECIMAL;
  ChangeType(state, v, VT_BSTR);
}
BENCHMARK(BM_DecimalToText);

void BM_TextToInteger(benchmark::State& state) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  // The outer spaces and the group separators make the parser do more than read digits; where the
  // comma is the group separator the result is 1234567.
  v.bstrVal = SysAllocString(OLESTR(" 1,234,567 "));
  ChangeType(state, v, VT_I4);
}
BENCHMARK(BM_TextToInteger);

// A long run of digits: reading it stays linear in its length.
void BM_LongTextToDouble(benchmark::State& state) {
  const auto digits = std::basic_string<OLECHAR>(static_cast<std::size_t>(state.range(0)),
                                                 static_cast<OLECHAR>('7'));
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString((OLESTR("0.") + digits).c_str());
  ChangeType(state, v, VT_R8);
  // N is the number of digits after "0.", which the linear fit below is made against.
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LongTextToDouble)->Range(16, 16 << 10)->Complexity(benchmark::oN);

}  // namespace
