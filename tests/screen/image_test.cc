/*
 * Tests the screen-image helpers. SaveRect copies a 1-based rectangle of cells into a ScreenImage,
 * packed row by row from cells[0], and RestoreRect writes such a buffer into any rectangle in that
 * same order. MonoConvert rewrites the attributes of a counted number of cells. LoadScreenImage
 * reads a file laid out by EncodeScreenFileHeader; on a bad file it throws ScreenImageError and
 * leaves the buffer untouched. The fixture gives every cell a distinct value, so a misplaced copy
 * shows.
 */
#include "screen/image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "testing/headless.h"

namespace zq {
namespace {

// A cell that differs from every other cell of the screen.
VideoCell Numbered(int index) {
  // index % 251 and index / 251 give each of the 2000 cells a different pair; for example, 252
  // becomes {1, 1}.
  return {static_cast<uint8_t>(index % 251), static_cast<uint8_t>(index / 251)};
}

// Cover writes this over every cell, so anything a restore leaves alone still reads as kCovered.
constexpr VideoCell kCovered{'x', 0xFF};

class ImageTest : public ::testing::Test {
 protected:
  ImageTest() {
    for (int i = 0; i < kScreenCells; ++i) pc.SetCellAt(i, Numbered(i));
  }
  void Cover() {
    for (int i = 0; i < kScreenCells; ++i) pc.SetCellAt(i, kCovered);
  }
  HeadlessPlatform pc;
  Machine m{pc};
};

TEST_F(ImageTest, SaveRectPacksTheRectangleRowByRow) {
  ScreenImage image;
  // Rows 2 to 4 and columns 79 to 80 give 3 rows of 2, which is six cells.
  SaveRect(m, 2, 79, 4, 80, image);
  const int rows[] = {1, 1, 2, 2, 3, 3};  // 0-based, as the platform counts
  const int cols[] = {78, 79, 78, 79, 78, 79};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(image.cells[k], pc.Cell(rows[k], cols[k])) << k;
  }
  // SaveRect writes nothing past the six cells it copied.
  EXPECT_EQ(image.cells[6], VideoCell{});
}

TEST_F(ImageTest, SaveThenRestoreGivesBackTheRectangle) {
  const VideoPage before = pc.Page();
  ScreenImage whole, part;
  SaveRect(m, 1, 1, 25, 80, whole);
  SaveRect(m, 5, 10, 9, 30, part);
  Cover();
  RestoreRect(m, 1, 1, 25, 80, whole);
  EXPECT_EQ(pc.Page(), before);
  Cover();
  RestoreRect(m, 5, 10, 9, 30, part);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenColumns; ++col) {
      const bool inside = row >= 5 && row <= 9 && col >= 10 && col <= 30;
      const int index = (row - 1) * kScreenColumns + col - 1;
      ASSERT_EQ(pc.CellAt(index), inside ? before[index] : kCovered)
          << row << "," << col;
    }
  }
}

TEST_F(ImageTest, RestoreWithAnotherWidthRewrapsTheCells) {
  ScreenImage image;
  SaveRect(m, 2, 3, 3, 6, image);  // 2 rows of 4
  Cover();
  RestoreRect(m, 10, 10, 13, 11, image);  // 4 rows of 2
  for (int k = 0; k < 8; ++k) {
    // Buffer cell k came from 0-based row 1 + k/4, column 2 + k%4, and lands at row 9 + k/2,
    // column 9 + k%2; k = 5 moves from (2, 3) to (11, 10).
    const int saved_index = (1 + k / 4) * kScreenColumns + 2 + k % 4;
    EXPECT_EQ(pc.Cell(9 + k / 2, 9 + k % 2), Numbered(saved_index)) << k;
  }
  // The target covers only 0-based columns 9 to 10 and rows 9 to 12, so the cells just beyond it
  // stay covered.
  EXPECT_EQ(pc.Cell(9, 11), kCovered);
  EXPECT_EQ(pc.Cell(13, 9), kCovered);
}

TEST_F(ImageTest, RestoreOfAnEmptyBufferBlacksOutTheScreen) {
  const ScreenImage never_loaded;
  // A default ScreenImage holds zero cells, so restoring it writes character 0 on attribute 0
  // everywhere.
  RestoreRect(m, 1, 1, 25, 80, never_loaded);
  for (int i = 0; i < kScreenCells; ++i) {
    ASSERT_EQ(pc.CellAt(i), (VideoCell{0, 0})) << i;
  }
}

TEST_F(ImageTest, RestoreCopiesAttribute255LikeAnyOther) {
  ScreenImage image;
  image.cells[0] = {'A', 0xFF};
  // RestoreRect writes 0xFF as it is, unlike the drawing calls, where 255 keeps the old attribute.
  RestoreRect(m, 1, 1, 1, 1, image);
  EXPECT_EQ(pc.Cell(0, 0), (VideoCell{'A', 0xFF}));
}

TEST(MonoConvertTest, ColouredForegroundsBecomeWhiteOnBlack) {
  struct Case {
    uint8_t before, after;
  };
  // Worked pairs: 0x1E becomes 0x0F and 0x17 becomes 0x07, while the blink bit 0x80 survives in
  // 0x9F to 0x8F and 0xF1 to 0x87.
  const Case cases[] = {{0x1E, 0x0F}, {0x4E, 0x0F}, {0x17, 0x07}, {0x9F, 0x8F},
                        {0x70, 0x70}, {0x08, 0x08}, {0x20, 0x20}, {0x00, 0x00},
                        {0xF1, 0x87}, {0xFF, 0x8F}, {0x88, 0x88}};
  ScreenImage image;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Characters 200 and up mark each cell, so the check also shows that characters are left
    // alone.
    image.cells[i] = {static_cast<uint8_t>(200 + i), cases[i].before};
  }
  MonoConvert(image, kScreenCells);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(image.cells[i],
              (VideoCell{static_cast<uint8_t>(200 + i), cases[i].after}))
        << std::hex << int{cases[i].before};
  }
}

TEST(MonoConvertTest, ConvertsOnlyTheCountedCells) {
  ScreenImage image;
  for (VideoCell& cell : image.cells) cell = {'x', 0x1E};
  // The count limits the work: 0 converts nothing, and 3 converts cells 0 to 2 only.
  MonoConvert(image, 0);
  EXPECT_EQ(image.cells[0].attribute, 0x1E);
  MonoConvert(image, 3);
  EXPECT_EQ(image.cells[2].attribute, 0x0F);
  EXPECT_EQ(image.cells[3].attribute, 0x1E);
}

// Screen-image files written into the test's temporary directory.
class LoadScreenImageTest : public ::testing::Test {
 protected:
  ~LoadScreenImageTest() override {
    // Removes every file the test wrote, whether it passed or failed.
    for (const std::string& path : written_) std::remove(path.c_str());
  }
  // Writes a file of the header fields and `data_bytes` bytes of cells.
  std::string WriteImage(const std::string& name, uint16_t length_field,
                         int data_bytes) {
    const std::string path = ::testing::TempDir() + name;
    written_.push_back(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << EncodeScreenFileHeader({kScreenFileMarker, 0xB800, 0, length_field});
    // Data byte i is i*7 cut to a byte, so cell i reads character 14i and attribute 14i+7.
    for (int i = 0; i < data_bytes; ++i) out.put(static_cast<char>(i * 7));
    return path;
  }
  // Fills `image` with a pattern that loading must leave alone on error.
  static void Mark(ScreenImage& image) {
    for (VideoCell& cell : image.cells) cell = {'m', 0x42};
  }
  std::vector<std::string> written_;
};

TEST_F(LoadScreenImageTest, LoadsTheCellsAndIgnoresTrailingBytes) {
  for (int extra : {0, 10}) {
    const std::string path =
        WriteImage("good.scr", kScreenImageBytes, kScreenImageBytes + extra);
    ScreenImage image;
    Mark(image);
    LoadScreenImage(path, image);
    for (int i = 0; i < kScreenCells; ++i) {
      ASSERT_EQ(image.cells[i], (VideoCell{static_cast<uint8_t>(14 * i),
                                           static_cast<uint8_t>(14 * i + 7)}))
          << i;
    }
    // The buffer reaches past one screen, and loading fills only the first kScreenCells cells.
    EXPECT_EQ(image.cells[kScreenCells], (VideoCell{'m', 0x42}));
  }
}

TEST_F(LoadScreenImageTest, BadFilesThrowNamingFileAndReasonAndLeaveBuffer) {
  struct Case {
    std::string name;
    int length_field;  // -1: the file is not written at all
    int data_bytes;
    std::string reason;
  };
  // A screen file is the 7-byte header plus 4000 bytes of cells, 4007 in all, so SHORT.SCR is 7 +
  // 1227 = 1234 bytes. A length field other than 4000 is refused even when that much data follows.
  const Case cases[] = {
      {"MISSING.SCR", -1, 0, "No such file or directory"},
      {"SHORT.SCR", kScreenImageBytes, 1227,
       "file is 1234 bytes, shorter than a screen file (4007 bytes)"},
      {"LONG.SCR", 5000, 5000, "length field is 5000, not 4000"},
      {"SMALL.SCR", 3000, 3000, "length field is 3000, not 4000"},
  };
  for (const Case& c : cases) {
    const std::string path =
        c.length_field < 0
            ? ::testing::TempDir() + c.name
            : WriteImage(c.name, static_cast<uint16_t>(c.length_field),
                         c.data_bytes);
    ScreenImage image;
    Mark(image);
    try {
      LoadScreenImage(path, image);
      ADD_FAILURE() << c.name << " loaded";
    } catch (const ScreenImageError& e) {
      EXPECT_EQ(std::string(e.what()), "cannot load " + path + ": " + c.reason);
    }
    // A failed load must leave every marked cell as it was.
    for (const VideoCell& cell : image.cells) {
      ASSERT_EQ(cell, (VideoCell{'m', 0x42})) << c.name;
    }
  }
}

TEST_F(LoadScreenImageTest, FileShorterThanItsHeaderIsRefused) {
  const std::string path = ::testing::TempDir() + "TINY.SCR";
  written_.push_back(path);
  // Files of 1 and 2 bytes are shorter than the header itself and are refused by size, with byte
  // in the singular for 1.
  for (const auto& [bytes, reason] :
       {std::pair<std::string, std::string>{
            "\xFD", "file is 1 byte, shorter than a screen file (4007 bytes)"},
        {std::string("\xFD\x00", 2),
         "file is 2 bytes, shorter than a screen file (4007 bytes)"}}) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    ScreenImage image;
    try {
      LoadScreenImage(path, image);
      ADD_FAILURE() << reason;
    } catch (const ScreenImageError& e) {
      EXPECT_EQ(std::string(e.what()), "cannot load " + path + ": " + reason);
    }
  }
}

TEST(ScreenFileHeaderTest, EncodesLittleEndianAndDecodesBack) {
  const ScreenFileHeader header{0xFD, 0xB800, 0x1234, 4000};
  const std::string bytes = EncodeScreenFileHeader(header);
  // One marker byte comes first, then the segment, offset and length as little-endian 16-bit
  // fields; 4000 is 0x0FA0, written A0 0F.
  EXPECT_EQ(bytes, std::string("\xFD\x00\xB8\x34\x12\xA0\x0F", 7));
  const ScreenFileHeader back = DecodeScreenFileHeader(bytes);
  EXPECT_EQ(back.marker, 0xFD);
  EXPECT_EQ(back.segment, 0xB800);
  EXPECT_EQ(back.offset, 0x1234);
  EXPECT_EQ(back.length, 4000);
}

}  // namespace
}  // namespace zq
