#include "platform/BackendFactory.h"

namespace sw {

std::unique_ptr<Backend> CreateBackend(const BackendOptions&) { return std::make_unique<Backend>(); }

}  // namespace sw
