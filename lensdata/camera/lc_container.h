// The '.AUM' view of a camera's correction-data block (the LC container):
// a private copy of the image with its header, its entries as raw items in
// the form the block's own header chooses, one lens-block pointer per entry
// and the number of lens blocks the image holds. Nothing is matched against
// the dictionary here; the '.AUM' status list, image builder and UM update
// read these objects. The layout itself is the block codec's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/result_codes.h"
#include "lensdata/camera/camera_block.h"
#include "lensdata/camera/extender_codes.h"

// The block's 48-byte header, held whole.
class CCameraLCContainerHeader {
 public:
  CCameraLCContainerHeader() : header_{} {}
  virtual ~CCameraLCContainerHeader() = default;

  // Copy 48 bytes in or out; fewer than 48 bytes answer 100 and copy nothing.
  virtual DaxResult Read(const void* source, std::uint32_t size);
  virtual DaxResult Write(void* destination, std::uint32_t size) const;
  virtual std::uint32_t GetSize() const { return kCameraBlockHeaderSize; }

  const CameraBlockHeader& Fields() const { return header_; }
  CameraBlockHeader& Fields() { return header_; }

 private:
  CameraBlockHeader header_;
};

// One entry of the entry table, kept as it is stored.
class CCameraCollectListItem {
 public:
  virtual ~CCameraCollectListItem() = default;                           // 0
  virtual std::uint32_t GetLensId() const = 0;                           // 1
  virtual std::uint16_t GetFocalLength() const = 0;                      // 2
  virtual std::uint16_t GetExtenderCode() const = 0;                     // 3
  virtual std::uint16_t GetFlag80() const = 0;                           // 4
  virtual std::uint32_t GetOffset() const = 0;                           // 5
  virtual std::uint32_t GetRecordSize() const = 0;                       // 6
  virtual void SetLensId(std::uint32_t lens_id) = 0;                     // 7
  virtual void SetFocalLength(std::uint16_t focal_length) = 0;           // 8
  virtual void SetExtenderCode(std::uint16_t code) = 0;                  // 9
  virtual void SetFlag80(std::uint16_t flag) = 0;                        // 10
  virtual void SetOffset(std::uint32_t offset) = 0;                      // 11
  // Copy one raw entry in or out; fewer bytes than the record size answer
  // 100 and copy nothing.
  virtual DaxResult Read(const void* source, std::uint32_t size) = 0;    // 12
  virtual DaxResult Write(void* destination, std::uint32_t size) const = 0;  // 13
  virtual std::uint32_t GetFormatVersion() const = 0;                    // 14
};

class CCameraCollectListItem3500 : public CCameraCollectListItem {
 public:
  std::uint32_t GetLensId() const override { return entry_.lens_id; }
  std::uint16_t GetFocalLength() const override { return entry_.focal_length; }
  std::uint16_t GetExtenderCode() const override { return kCameraNoExtender; }
  std::uint16_t GetFlag80() const override { return 0; }
  std::uint32_t GetOffset() const override { return entry_.block_offset; }
  std::uint32_t GetRecordSize() const override { return kCameraEntrySize3500; }
  void SetLensId(std::uint32_t lens_id) override { entry_.lens_id = static_cast<std::uint16_t>(lens_id); }
  void SetFocalLength(std::uint16_t focal_length) override { entry_.focal_length = focal_length; }
  void SetExtenderCode(std::uint16_t) override {}
  void SetFlag80(std::uint16_t) override {}
  void SetOffset(std::uint32_t offset) override { entry_.block_offset = offset; }
  DaxResult Read(const void* source, std::uint32_t size) override;
  DaxResult Write(void* destination, std::uint32_t size) const override;
  std::uint32_t GetFormatVersion() const override { return kCameraFormatVersion3500; }

 private:
  CameraEntry3500 entry_{};
};

class CCameraCollectListItem3900 : public CCameraCollectListItem {
 public:
  std::uint32_t GetLensId() const override {
    return (std::uint32_t{entry_.lens_id_high} << 16) | entry_.lens_id_low;
  }
  std::uint16_t GetFocalLength() const override { return entry_.focal_length; }
  std::uint16_t GetExtenderCode() const override { return entry_.extender_code; }
  std::uint16_t GetFlag80() const override { return entry_.flag80; }
  std::uint32_t GetOffset() const override { return entry_.block_offset; }
  std::uint32_t GetRecordSize() const override { return kCameraEntrySize3900; }
  void SetLensId(std::uint32_t lens_id) override {
    entry_.lens_id_low = static_cast<std::uint16_t>(lens_id);
    entry_.lens_id_high = static_cast<std::uint16_t>(lens_id >> 16);
  }
  void SetFocalLength(std::uint16_t focal_length) override { entry_.focal_length = focal_length; }
  void SetExtenderCode(std::uint16_t code) override { entry_.extender_code = code; }
  void SetFlag80(std::uint16_t flag) override { entry_.flag80 = flag; }
  void SetOffset(std::uint32_t offset) override { entry_.block_offset = offset; }
  DaxResult Read(const void* source, std::uint32_t size) override;
  DaxResult Write(void* destination, std::uint32_t size) const override;
  std::uint32_t GetFormatVersion() const override { return kCameraFormatVersion3900; }

 private:
  CameraEntry3900 entry_{};
};

// A new, zeroed item of the form the container's header chooses (16 bytes
// for version 3900 with a 0x2012 size word, else 8); null without memory.
std::unique_ptr<CCameraCollectListItem> CreateCollectListItem(const CCameraLCContainerHeader& container);
// The entry table's size: capacity x that form's record size.
std::uint64_t GetCollectListSize(const CCameraLCContainerHeader& container);

// One LC container image.
class DaxAberrationCorrectionCamera {
 public:
  DaxAberrationCorrectionCamera() = default;
  DaxAberrationCorrectionCamera(const DaxAberrationCorrectionCamera&) = delete;
  DaxAberrationCorrectionCamera& operator=(const DaxAberrationCorrectionCamera&) = delete;
  virtual ~DaxAberrationCorrectionCamera() = default;

  // Copies and reads the image. An image that cannot be read as a block
  // (null, shorter than its header, lens blocks of size 0, an entry table
  // or a lens area that starts past its end) answers 96 and leaves the
  // object empty; without memory 3, empty too.
  virtual DaxResult Read(const void* data, std::uint32_t size);
  // Has no effect: the image that goes back is built from this object.
  virtual DaxResult Write(void* buffer, std::uint32_t size);
  // 48 + capacity x record size + data sets x lens-block size; 0 when empty.
  virtual std::uint64_t GetImageSize() const;

  // False for a new object and after a refused read: "no container".
  bool HasImage() const { return !image_.empty(); }
  const CCameraLCContainerHeader& GetHeader() const { return header_; }
  std::size_t GetItemCount() const { return items_.size(); }
  const CCameraCollectListItem& GetItem(std::size_t index) const { return *items_[index]; }
  // The start of the lens block of the item at the same index inside the
  // image copy; null when the whole block does not lie inside it.
  const std::uint8_t* GetDataPointer(std::size_t index) const { return data_pointers_[index]; }
  std::int32_t GetDataSetCount() const { return data_set_count_; }
  // The sum of the header's part-size words.
  std::uint32_t GetLensBlockSize() const { return lens_block_size_; }
  const std::vector<std::uint8_t>& GetImage() const { return image_; }

 private:
  void Clear();

  std::vector<std::uint8_t> image_;
  CCameraLCContainerHeader header_;
  std::vector<std::unique_ptr<CCameraCollectListItem>> items_;
  std::vector<const std::uint8_t*> data_pointers_;
  std::int32_t data_set_count_ = 0;
  std::uint32_t lens_block_size_ = 0;
};

// The 32-byte lens data header that starts a lens block, held as the
// bytes its user fills (the image builder).
class CCameraLensDataHeader {
 public:
  CCameraLensDataHeader() : bytes_{} {}
  virtual ~CCameraLensDataHeader() = default;
  // Copies the 32 bytes out; fewer than 32 bytes answer 100 and copy nothing.
  virtual DaxResult Write(void* destination, std::uint32_t size) const;
  virtual std::uint32_t GetSize() const { return kCameraLensHeaderSize; }

  std::uint8_t* Bytes() { return bytes_; }
  const std::uint8_t* Bytes() const { return bytes_; }

 private:
  std::uint8_t bytes_[kCameraLensHeaderSize];
};
