#include "framework/thread_specific_data.h"

namespace platform = quvax::platform;

CThreadSpecificData::~CThreadSpecificData() = default;

CWinThreadSpecificData::CWinThreadSpecificData() : index_(platform::AllocateThreadData()) {}

CWinThreadSpecificData::~CWinThreadSpecificData() { platform::FreeThreadData(index_); }

std::uint32_t CWinThreadSpecificData::SetValue(void* value) { return platform::SetThreadData(index_, value) ? 1 : 0; }

void* CWinThreadSpecificData::GetValue() { return platform::GetThreadData(index_); }
