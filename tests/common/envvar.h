#pragma once
// Environment variables set for one test and put back afterwards: EnvVar
// for any variable, TimeZone for TZ (which the C library reads through
// tzset).
#include <cstdlib>
#include <ctime>
#include <string>

namespace mxtest {

// Sets the variable (a null value unsets it) and restores the value it had,
// or its absence, when the object goes.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (old) saved_ = old;
        set(value);
    }
    ~EnvVar() {
        if (had_)
            setenv(name_.c_str(), saved_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

    void set(const char* value) const {
        if (value)
            setenv(name_.c_str(), value, 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::string saved_;
    bool had_ = false;
};

// TZ set to a zone (null: unset) and read by tzset; the old zone is put
// back and read again when the object goes.
class TimeZone {
public:
    explicit TimeZone(const char* zone) : tz_("TZ", zone) { tzset(); }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

    void set(const char* zone) const {
        tz_.set(zone);
        tzset();
    }

private:
    // Members go in reverse order: TZ is restored first, then read again.
    struct Reread {
        ~Reread() { tzset(); }
    } reread_;
    EnvVar tz_;
};

}  // namespace mxtest
