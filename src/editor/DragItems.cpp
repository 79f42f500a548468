/*
 * Resolves an item that a page drags into full paths and offers them to OLE as a data object.
 * StartDragItem checks the name, picks the folder for its kind and leaves the result in
 * mDragOutPath through SetDragOutPath; DoDragItemOut builds the object from the path it is passed.
 * While mDraggingOut is set, SetDragOutPath and DoDragItemOut both ignore their calls.
 * InitDragAndDrop and StopDragAndDrop pair up, with mDropTarget as the mark that the services were
 * started.
 */
#include "editor/DragItems.h"

#include <cstring>

#include "audio/SoundLib.h"
#include "foundation/Drives.h"
#include "foundation/PathText.h"
#include "foundation/Strings.h"
#include "platform/win/OleDragDrop.h"
#include "platform/win/WinApi.h"
#include "world/SceneIdentity.h"

namespace SLV {

DragItems::~DragItems()
{
    // Does nothing more when the target was already stopped, as mDropTarget is null by then.
    StopDragAndDrop();
}

void DragItems::InitDragAndDrop(void* window, win::DropTargetSink& sink)
{
    // Nothing is checked: a failure leaves drag and drop inactive.
    win::OleInitialize();
    mWindow = window;
    mDropTarget = new win::SLV_DropTarget(window, sink);
    win::RegisterDragDrop(window, mDropTarget);
}

void DragItems::StopDragAndDrop()
{
    if (!mDropTarget)
        return;
    // The window must let go of the target before this class releases its own reference, and OLE
    // has to stay up until both are done.
    win::RevokeDragDrop(mWindow);
    mDropTarget->Release();
    mDropTarget = nullptr;
    win::OleUninitialize();
}

void DragItems::ClearAllDragItems()
{
    for (std::u16string* item : {&mDragItemScene, &mDragItemFragment, &mDragItemTexture, &mDragItemPS,
                                 &mDragItemMaterialPS, &mDragItemBlueprint})
        item->clear();
}

void DragItems::StopDragItem(const std::string& encodedKind)
{
    const std::string kind = PercentDecode(encodedKind);
    if (kind == "scene")
        mDragItemScene.clear();
    else if (kind == "scene fragment")
        mDragItemFragment.clear();
    else if (kind == "texture")
        mDragItemTexture.clear();
    else if (kind == "ps")
        mDragItemPS.clear();
    else if (kind == "matps")
        mDragItemMaterialPS.clear();
    else if (kind == "blueprint" || kind == "workshop bp" || kind == "scene bp")
        mDragItemBlueprint.clear();
}

namespace {

struct DragKind
{
    const char* mKind;
    const char16_t* mFolder;
};

// Folders end in a backslash so that the name can follow directly: "workshop bp" with Tank gives
// Blueprints\Workshop\Tank. The kind "scene bp" is absent because its folder depends on the scene.
constexpr DragKind DragKinds[] = {
    {"scene", u"Scenes\\"},
    {"workshop scene", u"Scenes\\Workshop\\"},
    {"downloaded scene", u"Scenes\\Downloaded\\"},
    {"scene fragment", u"Scenes\\Fragments\\"},
    {"texture", u"Textures\\"},
    {"ps", u"Particle Systems\\"},
    {"matps", u"Material PSs\\"},
    {"blueprint", u"Blueprints\\"},
    {"workshop bp", u"Blueprints\\Workshop\\"},
    {"downloaded bp", u"Blueprints\\Downloaded\\"},
};

}  // namespace

void DragItems::StartDragItem(const std::string& encodedKind, const std::string& encodedName,
                              const SceneIdentity* scene)
{
    const std::string kind = PercentDecode(encodedKind);
    std::string name = PercentDecode(encodedName);
    const size_t picture = name.find(".png>");
    // Cuts behind the extension: Tank.png>x finds the mark at 4 and is resized to 8, leaving
    // Tank.png.
    if (picture != std::string::npos)
        name.resize(picture + 4);
    for (char& c : name)
        if (c == '/')
            c = '\\';
    const std::u16string wide = StringToWString(name);

    // A page or script names the item; a name that climbs out of the data
    // folder, or none at all, must not become a path.
    std::u16string path;
    if (kind == "sound")
    {
        size_t position = 0;
        while (position < wide.size())
        {
            const std::u16string piece = GetNextNulItemW(wide, position);
            if (piece.empty())
                continue;
            // One bad piece drops the whole list, and the drag-out path set earlier stays as it
            // was.
            if (!IsInsideRelativeName(piece))
                return;
            path += ResolvePath(u"DATA:Audio\\" + piece) + char16_t(0);
        }
    }
    else
    {
        if (!IsInsideRelativeName(wide))
            return;
        for (const DragKind& entry : DragKinds)
            if (kind == entry.mKind)
                path = entry.mFolder + wide;
        if (kind == "scene bp" && scene)
            path = scene->GetSceneBlueprintsFolder() + u"\\" + wide;
        // Still empty for a kind missing from the table, or for "scene bp" without a scene.
        if (path.empty())
            return;
        if (kind == "scene")
            mDragItemScene = wide;
        else if (kind == "scene fragment")
            mDragItemFragment = wide;
        else if (kind == "texture")
            mDragItemTexture = wide;
        else if (kind == "ps")
            mDragItemPS = wide;
        else if (kind == "matps")
            mDragItemMaterialPS = wide;
        else if (kind.find("bp") != std::string::npos || kind == "blueprint")
            mDragItemBlueprint = wide;
    }
    StopDragItem(encodedKind);
    if (path.empty())
        return;
    // Sound pieces were resolved one by one above; resolving the joined list again would treat it
    // as one path.
    if (kind != "sound")
        path = ResolvePath(u"DATA:" + path);
    SetDragOutPath(path);
}

std::string DragItems::GetSelectedSoundsListForDragAndDrop()
{
    std::string list;
    if (!gSoundLib)
        return list;
    // Two sounds give a.wav, NUL, b.wav, NUL, the list that StartDragItem splits for the kind
    // "sound".
    for (AudioFile* file = gSoundLib->GetFirstSelected(); file; file = gSoundLib->GetNextSelected())
        list += WStringToString(file->mName) + '\0';
    return PercentEncode(list);
}

void DragItems::SetDragOutPath(const std::u16string& path)
{
    if (!mDraggingOut)
        mDragOutPath = path;
}

void DragItems::DoDragItemOut(const std::string& path)
{
    if (path.empty() || mDraggingOut)
        return;
    win::OutputDebugStringA("StartDrag\n");
    auto* data = new win::SLV_DataObject;

    // "FileName": the bytes and a closing NUL, so it names the first path.
    std::string narrow = path;
    narrow.push_back('\0');
    data->SetBytes(win::RegisterClipboardFormatW(u"FileName"), narrow.data(), narrow.size());

    // The file list: header, the paths widened, the zeroed rest closes it.
    std::string block(2 * path.size() + 24, '\0');
    // The block allows 20 bytes for the DROPFILES header, two for each path byte and four zero
    // bytes: a 10-byte path gets 44. The copy below is capped at the smaller size.
    const std::string list = win::MakeDropFilesBlock(StringToWString(path));
    std::memcpy(block.data(), list.data(), std::min(list.size(), block.size()));
    data->SetBytes(win::CF_HDROP, block.data(), block.size());

    mDraggingOut = true;
    win::DoDragDrop(data, nullptr, win::DROPEFFECT_COPY, &mDragOutEffect);
    mDraggingOut = false;
    data->Release();
}

}  // namespace SLV
