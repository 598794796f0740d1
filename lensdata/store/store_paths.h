// The fixed places of the library's files: the data folder and the store
// files in it. Drive paths; on POSIX they live under the data root.
#pragma once

inline constexpr char kDataFolder[] = "C:/ProgramData/Ostrel_Inc_QM/KAVU/";
inline constexpr char kLensDictionaryStorePath[] = "C:/ProgramData/Ostrel_Inc_QM/KAVU/.000L.bin";
inline constexpr char kLensDictionaryBackupPath[] = "C:/ProgramData/Ostrel_Inc_QM/KAVU/.000LBK.bin";
inline constexpr char kCollectStorePath[] = "C:/ProgramData/Ostrel_Inc_QM/KAVU/.000C.bin";
inline constexpr char kLensMasterStorePath[] = "C:/ProgramData/Ostrel_Inc_QM/KAVU/.000E.bin";
inline constexpr char kLensDictionaryTextPath[] = "C:\\ProgramData\\Ostrel_Inc_QM\\KAVU\\LensDictionary.txt";

// The dictionary store files: a header the readers skip, then the scrambled records.
inline constexpr unsigned kLensStoreHeaderSize = 16;
