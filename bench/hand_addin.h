// The hand-written baseline add-in: what an author writes against the host without the
// framework, for the same end state as a module of one bar of N buttons: the bar, each
// button's Caption, Tag, FaceId and Style, and one sink on each button's Click. It makes its
// host calls late-bound by name, as the framework does, and searches nothing per button.
#pragma once

#include <string>
#include <vector>

#include "platform/com/com.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/strings.h"

namespace mev::bench {

struct HandButton {
  WideString caption;
  WideString tag;
  int faceId = 0;
  int style = 0;  // MsoButtonStyle
};

class HandAddIn {
 public:
  HandAddIn(WideString barName, std::vector<HandButton> buttons, bool temporary);
  ~HandAddIn();
  HandAddIn(const HandAddIn&) = delete;
  HandAddIn& operator=(const HandAddIn&) = delete;

  // The first start: adds the bar and its buttons and sets what differs from a new one.
  void FirstStart(IDispatch* commandBars);
  // A later start of a persistent bar: finds the bar by name and its buttons by one walk over
  // the bar's controls, matching their tags, and connects to them.
  void LaterStart(IDispatch* commandBars);
  std::size_t Clicks() const;

 private:
  void Connect(IDispatch* button);

  WideString barName_;
  std::vector<HandButton> buttons_;
  bool temporary_;
  ComPtr<IDispatch> bar_;
  std::vector<ComPtr<IDispatch>> hostButtons_;
  std::vector<ComPtr<IUnknown>> sinks_;
  std::size_t clicks_ = 0;
};

}  // namespace mev::bench
