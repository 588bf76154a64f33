#include "hostsim/object/boundary.h"

#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "hostsim/object/host_error.h"
#include "hostsim/object/text.h"

namespace mev::hostsim {

HRESULT CurrentExceptionToHResult(std::string_view source, EXCEPINFO* excep) noexcept {
  HRESULT code = E_UNEXPECTED;
  std::string message = "Unexpected failure";
  try {
    throw;
  } catch (const HostError& e) {
    code = e.Code();
    message = e.what();
  } catch (const std::bad_alloc&) {
    code = E_OUTOFMEMORY;
    message = "Out of memory";
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
  }
  if (excep == nullptr) return code;
  std::memset(excep, 0, sizeof(EXCEPINFO));
  excep->scode = code;
  try {
    excep->bstrSource = SysAllocString(Widen(source).c_str());
    excep->bstrDescription = SysAllocString(Widen(message).c_str());
  } catch (...) {
  }
  return DISP_E_EXCEPTION;
}

}  // namespace mev::hostsim
