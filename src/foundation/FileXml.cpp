// XML form of the archive: one element "i" per value, lists as "list"
// elements with an "acnt" hint. Reading walks the elements in document order
// with a cursor; two flags say whether the next move enters a list that was
// just counted or steps over one that was just left.
//
// A document without a root (text that did not parse) leaves no cursor, and
// every move then fails as at the end of the document.
#include "foundation/File.h"

#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"

#include <tinyxml2.h>

#include <cstdlib>

namespace SLV {

namespace {

const char EmptyXmlArchive[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE root SYSTEM><root></root>";

}  // namespace

void File::ClearXml()
{
    Clear();
    mXmlMode = true;
    mDocument->Parse(EmptyXmlArchive);
    mRoot = mDocument->FirstChildElement();
    mCursor = mRoot;
    mEnterList = false;
    mSkipChildren = false;
    InitXmlNames();
}

void File::InitXmlNames()
{
    if (mNamesSet)
        return;
    mYesText = "Yes";
    mNoText = "No";
    mItemName = "i";
    mListName = "list";
    mCountName = "acnt";
    mNamesSet = true;
}

bool File::ParseXmlText(const std::string& text)
{
    mDocument->Clear();
    tinyxml2::XMLError error = mDocument->Parse(text.data(), text.size());
    mRoot = mDocument->FirstChildElement();
    mCursor = mRoot;
    mEnterList = false;
    mSkipChildren = false;
    InitXmlNames();
    if (error != tinyxml2::XML_SUCCESS || !mRoot)
    {
        SLVLogger::Error("File - xml parse failed: " + WStringToString(mFullPath));
        return false;
    }
    return true;
}

// --- Writing ----------------------------------------------------------------

tinyxml2::XMLElement* File::AddXmlValue(const std::string& elementName, const std::string& text)
{
    if (!mXmlMode || !mCursor)
        return nullptr;
    tinyxml2::XMLElement* element = mDocument->NewElement(elementName.c_str());
    // The parser drops text that is only white space, so such text goes into
    // a CDATA section to read back as written.
    if (!text.empty() && text.find_first_not_of(" \t\r\n") == std::string::npos)
    {
        tinyxml2::XMLText* spaces = mDocument->NewText(text.c_str());
        spaces->SetCData(true);
        element->InsertEndChild(spaces);
    }
    else
        element->SetText(text.c_str());
    mCursor->InsertEndChild(element);
    return element;
}

void File::SaveXmlValue(const std::string& text)
{
    AddXmlValue(mItemName, text);
}

void File::BeginXmlList(const std::string& elementName, int count)
{
    if (!mXmlMode || !mCursor)
        return;
    tinyxml2::XMLElement* list = mDocument->NewElement(elementName.c_str());
    list->SetAttribute(mCountName.c_str(), IntToString(count).c_str());
    mCursor->InsertEndChild(list);
    mCursor = list;
}

void File::BeginXmlList(int count)
{
    BeginXmlList(mListName, count);
}

void File::EndXmlList()
{
    if (!mCursor || mCursor == mRoot)
        return;
    if (tinyxml2::XMLElement* parent = mCursor->Parent() ? mCursor->Parent()->ToElement() : nullptr)
        mCursor = parent;
}

void File::SaveFloatXml(float value)
{
    AddXmlValue(mItemName, FloatToString(value, 9, false));
}

// --- Reading ----------------------------------------------------------------

bool File::NextXmlElement()
{
    if (mCursor)
    {
        if (mEnterList)
        {
            tinyxml2::XMLElement* child = mCursor->FirstChildElement();
            if (!child)
                return false;
            mCursor = child;
            mEnterList = false;
            mSkipChildren = false;
            return true;
        }
        tinyxml2::XMLElement* next = mSkipChildren ? nullptr : mCursor->FirstChildElement();
        if (!next)
            next = mCursor->NextSiblingElement();
        mEnterList = false;
        mSkipChildren = false;
        if (next)
        {
            mCursor = next;
            return true;
        }
        // Climb until an ancestor has a following element; never above the root.
        for (tinyxml2::XMLNode* up = mCursor->Parent(); up && up->ToElement(); up = up->Parent())
        {
            if (tinyxml2::XMLElement* sibling = up->NextSiblingElement())
            {
                mCursor = sibling;
                return true;
            }
            if (up == mRoot)
                break;
        }
    }
    SLVLogger::Error("xml node");
    return false;
}

std::string File::ReadXmlText(bool* moved)
{
    bool found = NextXmlElement();
    if (moved)
        *moved = found;
    if (!mCursor)
        return {};
    const tinyxml2::XMLNode* child = mCursor->FirstChild();
    if (child && child->ToText() && child->Value())
        return child->Value();
    return {};
}

std::string File::ReadXmlText()
{
    return ReadXmlText(nullptr);
}

int64_t File::ParseXmlInteger(const std::string& text)
{
    // atoi rules without its undefined overflow: the value wraps to the target width.
    return std::strtoll(text.c_str(), nullptr, 10);
}

bool File::LoadIntXml(int32_t& out)
{
    bool moved = false;
    out = int32_t(ParseXmlInteger(ReadXmlText(&moved)));
    return moved;
}

bool File::LoadFloatXml(float& out)
{
    bool moved = false;
    // strtof: a value beyond float range becomes an infinity, not an undefined conversion.
    out = std::strtof(ReadXmlText(&moved).c_str(), nullptr);
    return moved;
}

bool File::LoadXmlListCount(int& out)
{
    bool moved = NextXmlElement();
    if (!mCursor)
        return false;
    const char* attribute = mCursor->Attribute(mCountName.c_str());
    int64_t hint = attribute ? ParseXmlInteger(attribute) : 0;
    // The count only sizes the reader's array: never more than the items there.
    int children = 0;
    for (const tinyxml2::XMLElement* c = mCursor->FirstChildElement(); c && children < hint;
         c = c->NextSiblingElement())
        ++children;
    out = children;
    mEnterList = true;
    mSkipChildren = false;
    return moved;
}

bool File::XmlListHasItem()
{
    if (!mCursor)
        return false;
    if (mEnterList)
    {
        if (!mCursor->FirstChildElement())
            return false;
        mEnterList = false;
        return true;
    }
    return (!mSkipChildren && mCursor->FirstChildElement()) || mCursor->NextSiblingElement();
}

void File::LeaveXmlList()
{
    if (!mEnterList && mCursor && mCursor != mRoot)
        if (tinyxml2::XMLElement* parent = mCursor->Parent() ? mCursor->Parent()->ToElement() : nullptr)
            mCursor = parent;
    mSkipChildren = true;
    mEnterList = false;
}

}  // namespace SLV
