// Packed files: an ordinary PNG picture (the item's preview) followed by the
// engine's data block and a trailer at the very end that says where the block
// starts. Picture viewers show the preview; the engine finds its data from the
// end of the file, so the picture part may be replaced by one of any length.
//
//   [PNG picture][magic, "SLV", version, type text, item header, body][trailer]
//   trailer: uint32 magic, int32 block start, int32 block size (older: no size)
//
// Every read is bounded by the archive; a trailer or count that points past
// the end of the file refuses the file instead of being followed.
#pragma once

#include <cstdint>
#include <string>

namespace SLV {

class File;
class LibraryItem;

constexpr uint32_t PackedFileMagic = 0x1F7E3B90;
// Written into every block; blocks of later versions are refused.
constexpr int32_t PackedFileVersion = 85;

enum FileType : int32_t
{
    FileTypeNone = 0,
    FileTypeOldPack = 1,
    FileTypeScene = 2,
    FileTypeBlueprint = 3,
    FileTypeParticleSystem = 4,
    FileTypeMaterialPS = 5,
    FileTypeTexture = 6,
    FileTypeAudio = 7,
    FileTypeSceneFragment = 8,
};

// Type texts stored in the block.
inline constexpr const char* PackedTextOldPack = "Solvane pack file";
inline constexpr const char* PackedTextScene = "Solvane Scene";
inline constexpr const char* PackedTextBlueprint = "Solvane Blueprint";
inline constexpr const char* PackedTextParticleSystem = "Solvane Particle System";
inline constexpr const char* PackedTextMaterialPS = "Solvane Material Particle System";
inline constexpr const char* PackedTextSceneFragment = "Solvane Scene Fragment";

// The type of a packed file in a binary archive, 0 when it is none. On
// success the position stands after the type text, where the item header
// begins; outBlockStart receives the block's offset.
int ReadPackedFileType(File& file, int* outBlockStart = nullptr);
// As ReadPackedFileType, and reads the item header into header when given.
// Old pack files give 2 (scene) or 3 (blueprint). The position ends after the type text.
int ReadPackedFileHeader(File& file, LibraryItem* header);
// Skips the two file directories of an old pack file; false when damaged.
bool SkipPackFileDirectory(File& file);

// Loads a file and reads its item header; 0 when it cannot be loaded.
int ReadLibraryItemHeader(const std::u16string& drivePath, LibraryItem* item, bool computeSHA1);
// Loads a packed file and cuts the archive to its picture part.
bool LoadPackedPicture(const std::u16string& drivePath, File& archive);

// Packed type, else 6 for PNG and JPEG pictures, 7 for Ogg and WAV sounds, else 0.
int GetFileKind(File& file, std::string* outName);
int GetFileKindW(File& file, std::u16string* outName);
// "png", "jpg", "ogg", "wav" or "unknown" by content; the position is kept.
std::u16string GetContentFormatName(File& file);

// The bytes of a file's two ends that say whether it can be of a kind at all.
constexpr int32_t KindHeadBytes = 16;
constexpr int32_t KindTailBytes = 12;
// False when a file of that size, whose first and last bytes these are (up
// to the counts above), is of no kind GetFileKind knows, so that it need not
// be read; true when it may be.
bool MayBeOfAKind(int64_t size, const std::string& head, const std::string& tail);

int FileTypeFromName(const std::string& kindName);
std::string FileTypeName(int type);

}  // namespace SLV
