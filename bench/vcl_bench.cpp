// Form streams: reading and writing components, converting text and binary forms. Each grows
// linearly with the number of components in the form.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/vcl/vcl.h"

namespace {

using namespace mev::vcl;

class TBenchItem : public TCollectionItem {
  MEV_VCL_CLASS(TBenchItem)
  explicit TBenchItem(TCollection* c) : TCollectionItem(c) {}
  WideString Caption;
  int32_t Value = 0;
};

// The in-class values of Width and Visible repeat the last arguments given to Int and Bool in
// StaticClass; change both together.
class TBenchWidget : public TComponent {
  MEV_VCL_CLASS(TBenchWidget)
  explicit TBenchWidget(TComponent* owner)
      : TComponent(owner), Items(this, TBenchItem::StaticClass()) {}
  int32_t Width = 0;
  AnsiString Text;
  bool Visible = true;
  // Constructed with this widget as owner and TBenchItem as item class, which is what lets
  // MakeForm downcast the result of Add.
  TOwnedCollection Items;
  // The Items property is registered through this getter alone, with no setter, so streaming works
  // on the embedded collection in place.
  TOwnedCollection* ItemsPtr() { return &Items; }
};

class TBenchModule : public TDataModule {
  MEV_VCL_CLASS(TBenchModule)
  explicit TBenchModule(TComponent* owner) : TDataModule(owner) {}
};

const TClassInfo& TBenchItem::StaticClass() {
  static const TClassInfo info = TClassBuilder<TBenchItem, TCollectionItem>("TBenchItem")
                                     .Wide("Caption", &TBenchItem::Caption, &TBenchItem::Caption)
                                     .Int("Value", &TBenchItem::Value, &TBenchItem::Value, 0)
                                     .Build();
  return info;
}

const TClassInfo& TBenchWidget::StaticClass() {
  using T = TBenchWidget;
  static const TClassInfo info = TClassBuilder<T, TComponent>("TBenchWidget")
                                     .Int("Width", &T::Width, &T::Width, 0)
                                     .String("Text", &T::Text, &T::Text)
                                     .Bool("Visible", &T::Visible, &T::Visible, true)
                                     .Object("Items", &T::ItemsPtr)
                                     .Build();
  return info;
}
// Reading a form creates its widgets by class name, so the class must be registered. The module
// needs no registration because the caller passes it in as the root.
MEV_VCL_REGISTER_CLASS(TBenchWidget);

const TClassInfo& TBenchModule::StaticClass() {
  static const TClassInfo info = TClassBuilder<TBenchModule, TDataModule>("TBenchModule").Build();
  return info;
}

// Builds the input of every benchmark here. With 2 components, Widget0 has Width 0 and Widget1 has
// Width 7, and each holds three items with Values 0, 1 and 2.
std::vector<uint8_t> MakeForm(int components) {
  TBenchModule m(nullptr);
  m.SetName("Bench");
  for (int i = 0; i < components; ++i) {
    // The module owns the widget and frees it, so there is no delete here.
    auto* w = new TBenchWidget(&m);
    w->SetName("Widget" + std::to_string(i));
    w->Width = i * 7;
    w->Text = "text of widget " + std::to_string(i);
    for (int k = 0; k < 3; ++k) static_cast<TBenchItem*>(w->Items.Add())->Value = k;
  }
  return WriteComponentToBytes(&m);
}

void BM_ReadForm(benchmark::State& state) {
  const std::vector<uint8_t> form = MakeForm(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A fresh module for each pass, since reading adds the widgets to it and a reused one would
    // keep growing. Its construction and destruction are therefore part of the measured time.
    TBenchModule m(nullptr);
    ReadComponentFromBytes(form, &m);
    benchmark::DoNotOptimize(m.ComponentCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * form.size()));
  // Each component is named, inserted and told of its siblings: flat up to 100,000.
  state.counters["time_per_component"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Runs at 10, 100, 1,000, 10,000 and 100,000 components.
BENCHMARK(BM_ReadForm)->RangeMultiplier(10)->Range(10, 100000)->Unit(benchmark::kMillisecond);

void BM_WriteForm(benchmark::State& state) {
  TBenchModule m(nullptr);
  // Filled once, outside the timed loop; every pass then writes the same module.
  ReadComponentFromBytes(MakeForm(static_cast<int>(state.range(0))), &m);
  for (auto _ : state) benchmark::DoNotOptimize(WriteComponentToBytes(&m));
}
BENCHMARK(BM_WriteForm)->Range(8, 1024);

void BM_BinaryToText(benchmark::State& state) {
  const std::vector<uint8_t> form = MakeForm(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ObjectBinaryToText(form));
}
BENCHMARK(BM_BinaryToText)->Range(8, 1024);

void BM_TextToBinary(benchmark::State& state) {
  // The text comes from the binary converter, so this measures parsing of that converter's own
  // output; preparing it is not timed.
  const std::string text = ObjectBinaryToText(MakeForm(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(ObjectTextToBinary(text));
}
BENCHMARK(BM_TextToBinary)->Range(8, 1024);

}  // namespace
