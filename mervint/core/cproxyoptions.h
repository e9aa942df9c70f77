#pragma once
// cproxyoptions (proxy credentials): the user name and password of an
// authenticating proxy, per connection profile. The user name lives in a
// small keyed data file per profile in the private configuration folder
// (glob.uproxylog for Profile1, glob.uproxy2log for Profile2; members
// "savecheck" and "uusername"), the password only in the user's secret
// store under "proxy/PROFILE1" or "proxy/PROFILE2". A store of an older
// client that still holds "upassword" is read as before.
//
// Profile texts keep no password either: their "-upass{...}" values go to
// the secret store under "upass/PROFILE1" / "upass/PROFILE2" (settings
// type "connections"), and getprofilepass gives them back.
//
// Nothing here logs or shows a password. UI thread only.
class CWnd;

class cproxyoptions {
public:
    static constexpr int kprofile = 20;
    static constexpr int ktext = 100;

    explicit cproxyoptions(const char* profile = nullptr, CWnd* parent = nullptr);
    ~cproxyoptions() = default;

    // The profile's user name and password, each cut to its buffer; a
    // missing or empty profile name leaves the buffers alone. "PROFILE2"
    // (ignoring case) names the second profile, any other name the first;
    // absent values read as "".
    void getproxyinfo(char* user, int usize, char* pass, int psize, const char* profile);
    // Writes the profile's store anew ("savecheck" "check" when pass is not
    // empty, else "uncheck"; "uusername") and keeps pass in the secret
    // store (an empty one removed). 0, or -1 when either could not be
    // written.
    static int saveproxyinfo(const char* profile, const char* user, const char* pass);

    const char* profile() const noexcept { return profile_; }

private:
    char profile_[kprofile] = {};
};

// The password of a profile text's "-upass{...}" (profile "Profile1" or
// "Profile2", any case) into out, cut to size: 0, or -1 with out "" when
// there is none.
int getprofilepass(const char* profile, char* out, int size);
