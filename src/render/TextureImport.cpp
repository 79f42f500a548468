// Pictures dropped from the desktop become library textures. The file, its
// path and its item name come from outside: the name must stay a plain name
// inside the texture folder, and the bytes must decode as a picture, or the
// file is refused. A different file already at the target is backed up into
// the "backups" folder beside it before it is replaced.
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/LibraryFiles.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "render/DroppedFile.h"
#include "render/Picture.h"
#include "render/TextureMan.h"

namespace SLV {

namespace {

bool IsPlainPart(const std::u16string& part)
{
    if (part.empty() || part.find(u"..") != std::u16string::npos)
        return false;
    for (char16_t c : part)
        if (c < 0x20 || c == 0x7F || c == u'\\' || c == u'/' || c == u':' || c == u'*' || c == u'?' || c == u'"' ||
            c == u'<' || c == u'>' || c == u'|')
            return false;
    return true;
}

// Folders and a file name joined by "\", each a plain name.
bool IsPlainRelativePath(const std::u16string& path)
{
    size_t start = 0;
    while (true)
    {
        const size_t end = path.find(u'\\', start);
        if (!IsPlainPart(path.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start)))
            return false;
        if (end == std::u16string::npos)
            return true;
        start = end + 1;
    }
}

bool Refuse(const std::u16string& name, const char* reason)
{
    SLVLogger::Error("Dropped picture not imported: " + WStringToString(name) + " (" + reason + ")");
    return false;
}

}  // namespace

bool TextureMan::ImportDroppedTexture(DroppedFile& file, bool intoCurrentFolder)
{
    const std::u16string fileName = GetFileNamePartW(file.mFullPath);
    std::u16string target = file.mItemName.empty() ? u"!-Import-\\" + fileName : file.mItemName;
    if (intoCurrentFolder && !mCurrentFolder.empty() && FolderExists(u"DATA:Textures\\" + mCurrentFolder))
        target = mCurrentFolder + u"\\" + fileName;
    // Names from outside never choose a folder outside the library.
    if (!IsPlainPart(fileName) || !IsPlainRelativePath(target) || GetFileTitleW(target).empty())
        return Refuse(file.mFullPath + u" -> " + target, "not a plain file name");
    if (file.mContent.IsXmlMode() || file.mContent.GetSize() <= 0)
        return Refuse(file.mFullPath, "no picture data");

    // Every dropped file is decoded, also a PNG that is kept as it is: bytes
    // that are no picture do not go into the library.
    Picture scratch;
    if (!scratch.Decode(file.mContent.GetData(), file.mContent.GetSize(), target))
        return Refuse(file.mFullPath, "not a readable picture");

    std::u16string texturePath = u"Textures\\" + target;
    const bool convert = ToLowerW(GetExtensionW(file.mFullPath)) != u"png";
    if (convert)
    {
        File png;
        if (!EncodePNG(scratch.mPixels.data, scratch.mStoredSize, scratch.mChannels == 4, VectorI(), &png, nullptr) ||
            !png.Seek(0) || !file.mContent.LoadFromFile(png, png.GetSize()))
            return Refuse(file.mFullPath, "could not convert it to PNG");
        texturePath = SetExtensionW(texturePath, u"png");
        file.mFullPath = SetExtensionW(file.mFullPath, u"png");
        target = SetExtensionW(target, u"png");
    }

    if (!CreateFolders(u"DATA:", RemoveTrailingBackslash(GetFolderPartW(texturePath))))
        return Refuse(target, "could not create its folder");
    const std::u16string drivePath = u"DATA:" + texturePath;
    if (FileExists(drivePath))
    {
        if (!convert && FileEqualsArchive(drivePath, &file.mContent))
        {
            file.mItemName = target;
            return true;
        }
        // Not replaced silently: the old file stays in the backups folder.
        if (!BackupFile(drivePath, u""))
            return Refuse(target, "could not back up the texture of that name");
        if (convert)
            DeleteFilePath(drivePath);
        SLVLogger::Info("Texture replaced, the old file is in its backups folder: " + WStringToString(target));
    }
    if (!file.mContent.Save(drivePath))
        return Refuse(target, "could not write the file");
    // The library's name of the picture, for the selection that follows.
    file.mItemName = target;
    return true;
}

}  // namespace SLV
