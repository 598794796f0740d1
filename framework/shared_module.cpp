#include "framework/shared_module.h"

namespace platform = quvax::platform;

CSharedModule::~CSharedModule() = default;

CWinSharedModule::CWinSharedModule() { module_ = nullptr; }

CWinSharedModule::~CWinSharedModule() { CWinSharedModule::Unload(); }

std::uint32_t CWinSharedModule::Load(const char* file_name) {
  // A second load would otherwise lose the first module's handle, and the
  // module with it, for the rest of the process.
  Unload();
  module_ = platform::LoadModule(file_name);
  return module_ != nullptr ? 0 : 1;
}

void CWinSharedModule::Unload() {
  if (module_ == nullptr) return;
  platform::UnloadModule(module_);
  module_ = nullptr;
}

DaxProcedure CWinSharedModule::GetProcedure(const char* name) { return platform::FindModuleProcedure(module_, name); }
