// The browser's private profile folder, made in the temporary folder the
// environment names ($TMPDIR, else /tmp) as "slv-browser-XXXXXX".
//
// A run that ends uncleanly leaves its folder behind; the next start removes
// such folders, but only those that are provably ours and unused: a real
// folder of this user, named as above, holding the lock file that its run
// held locked for its whole life. The lock is an flock on an open file, so
// it goes with the process however it ends, and a folder whose lock is still
// held (a run going on) or that has no lock file (not made by us) is left.
// The lock file gets its name only once it is locked, so a folder being made
// is never taken for a left one.
#pragma once

#include <string>

namespace SLV {

class BrowserProfile
{
public:
    static constexpr const char* NamePrefix = "slv-browser-";
    static constexpr const char* LockName = "slv-owner.lock";

    BrowserProfile() = default;
    ~BrowserProfile();
    BrowserProfile(const BrowserProfile&) = delete;
    BrowserProfile& operator=(const BrowserProfile&) = delete;

    // $TMPDIR when it names a folder, else /tmp.
    static std::string TempFolder();
    // Removes the profile folders earlier runs left in folder; the count removed.
    static int RemoveLeftovers(const std::string& folder);

    // Makes a new locked profile folder in folder; false when it cannot.
    bool Make(const std::string& folder);
    // Removes the folder and lets its lock go.
    void Remove();
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
    int mLock = -1;
};

}  // namespace SLV
