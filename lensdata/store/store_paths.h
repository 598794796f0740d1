// The fixed places of the library's files: the data folder and the six
// store files in it, each name spelled once here and its path made from it.
// Drive paths; on POSIX they live under the data root. Read by the lens
// data's readers, the '.TOV' kind and the data folder's maintenance.
#pragma once

#include <cstddef>

inline constexpr char kDataFolder[] = "C:/ProgramData/Ostrel_Inc_QM/KAVU/";

// The store files' names.
inline constexpr char kLensDictionaryStoreName[] = ".000L.bin";   // the lens dictionary
inline constexpr char kLensDictionaryBackupName[] = ".000LBK.bin"; // its previous version
inline constexpr char kCollectStoreName[] = ".000C.bin";          // the collect table
inline constexpr char kStoreFileDName[] = ".000D.bin";            // handed out whole by the '.TOV' kind
inline constexpr char kLensMasterStoreName[] = ".000E.bin";       // the lens master data
inline constexpr char kStoreFileOName[] = ".000O.bin";            // handed out whole by the '.TOV' kind

namespace store_paths_detail {

template <std::size_t N>
struct Text {
  char text[N];
};

// The data folder followed by a name, as one text made at compile time.
template <std::size_t F, std::size_t N>
constexpr Text<F + N - 1> InDataFolder(const char (&folder)[F], const char (&name)[N]) {
  Text<F + N - 1> path{};
  for (std::size_t i = 0; i + 1 < F; ++i) path.text[i] = folder[i];
  for (std::size_t i = 0; i < N; ++i) path.text[F - 1 + i] = name[i];
  return path;
}

inline constexpr auto kLensDictionaryStore = InDataFolder(kDataFolder, kLensDictionaryStoreName);
inline constexpr auto kLensDictionaryBackup = InDataFolder(kDataFolder, kLensDictionaryBackupName);
inline constexpr auto kCollectStore = InDataFolder(kDataFolder, kCollectStoreName);
inline constexpr auto kStoreFileD = InDataFolder(kDataFolder, kStoreFileDName);
inline constexpr auto kLensMasterStore = InDataFolder(kDataFolder, kLensMasterStoreName);
inline constexpr auto kStoreFileO = InDataFolder(kDataFolder, kStoreFileOName);

}  // namespace store_paths_detail

// Their paths.
inline constexpr const char* kLensDictionaryStorePath = store_paths_detail::kLensDictionaryStore.text;
inline constexpr const char* kLensDictionaryBackupPath = store_paths_detail::kLensDictionaryBackup.text;
inline constexpr const char* kCollectStorePath = store_paths_detail::kCollectStore.text;
inline constexpr const char* kStoreFileDPath = store_paths_detail::kStoreFileD.text;
inline constexpr const char* kLensMasterStorePath = store_paths_detail::kLensMasterStore.text;
inline constexpr const char* kStoreFileOPath = store_paths_detail::kStoreFileO.text;

// The text form of the lens dictionary, the data folder written with backslashes.
inline constexpr char kLensDictionaryTextPath[] = "C:\\ProgramData\\Ostrel_Inc_QM\\KAVU\\LensDictionary.txt";

// The dictionary store files: a header the readers skip, then the scrambled records.
inline constexpr unsigned kLensStoreHeaderSize = 16;
