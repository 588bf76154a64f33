// Exceptions raised by the component framework and its form streams.
#pragma once

#include <string>

#include "platform/vcl/system.h"

namespace mev::vcl {

// A stream or filer that cannot go on.
class EFilerError : public Exception {
 public:
  using Exception::Exception;
};

// A form stream that cannot be read: damaged, truncated, or naming what is unknown.
class EReadError : public EFilerError {
 public:
  using EFilerError::EFilerError;
};

// A component that cannot be written.
class EWriteError : public EFilerError {
 public:
  using EFilerError::EFilerError;
};

// A class name that the class registry does not know.
class EClassNotFound : public EFilerError {
 public:
  using EFilerError::EFilerError;
};

// Invalid or duplicate component names, wrong owners.
class EComponentError : public Exception {
 public:
  using Exception::Exception;
};

// An assignment between objects that cannot take each other.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// An index out of a list's bounds, a duplicate in a sorted list.
class EListError : public Exception {
 public:
  using Exception::Exception;
};

// A malformed text form.
class EParserError : public Exception {
 public:
  using Exception::Exception;
};

// A bitmap or picture that cannot be decoded or has no handle.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

// A property unknown to a class, or given a value of the wrong kind.
class EPropertyError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace mev::vcl
