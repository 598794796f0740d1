// The download folder: the process-wide path of the folder the host
// downloads per-lens source files into, and the one naming of such a file.
// The interface loads it from "DOWNLOAD_FOLDER.TXT"; readers here and there
// take copies, because a property call on another thread may reload it at
// any time.
#pragma once

#include <cstdint>
#include <string>

inline constexpr char kDefaultDownloadFolder[] = "C:/Users/Public/Documents/Ostrel/Pelorix/Downloads";

std::string GetDownloadFolder();
void SetDownloadFolder(std::string folder);

// The per-lens source file of a data code: "<code>.bin", the code written
// as a signed decimal number ("%d.bin"), and its path in a folder,
// "<folder>/<code>.bin". The name's length is the caller's to limit.
std::string DownloadFileName(std::uint32_t data_code);
std::string DownloadFilePath(const std::string& folder, std::uint32_t data_code);

// The other way: the data-code number a file name of the download folder
// begins with, as the standard text-to-integer conversion reads it (blanks
// and a sign, then decimal digits; saturated at the 32-bit limits); 0 when
// the name begins with no number ("0034.bin" gives 34, "abc.bin" 0).
std::int32_t DataCodeOfFileName(const std::string& name);
