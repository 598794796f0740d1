// The framework's loadable libraries: CSharedModule is the interface,
// CWinSharedModule the one implementation, on the platform's loader. Plain
// classes, made with new and destroyed with delete.
#pragma once

#include <cstdint>

#include "platform/module.h"

using DaxProcedure = quvax::platform::ModuleProcedure;

class CSharedModule {
 public:
  CSharedModule() = default;
  CSharedModule(const CSharedModule&) = delete;
  CSharedModule& operator=(const CSharedModule&) = delete;
  virtual ~CSharedModule();
  // 0 when the library was loaded, 1 when it was not (the handle is then null).
  virtual std::uint32_t Load(const char* file_name) = 0;
  virtual void Unload() = 0;
  // Null when nothing is loaded or the module has no such procedure.
  virtual DaxProcedure GetProcedure(const char* name) = 0;

  quvax::platform::ModuleHandle GetHandle() const { return module_; }

 protected:
  quvax::platform::ModuleHandle module_ = nullptr;
};

class CWinSharedModule : public CSharedModule {
 public:
  CWinSharedModule();
  ~CWinSharedModule() override;
  // Callers pass a full path: a bare name is searched for the platform's
  // way, the current folder among the places.
  std::uint32_t Load(const char* file_name) override;
  void Unload() override;
  DaxProcedure GetProcedure(const char* name) override;
};
