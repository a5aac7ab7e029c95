#pragma once
#include "platform/Injectable.h"

#include <QString>

namespace platform {

struct UserIdentity {
    QString loginName;
    QString fullName; // may be empty
};

// The user the program runs as.
class UserAccount {
public:
    virtual ~UserAccount() = default;
    virtual UserIdentity identity() const = 0;
};

class PosixUserAccount final : public UserAccount {
public:
    UserIdentity identity() const override; // getpwuid(getuid()): pw_name, first field of pw_gecos
};

using UserAccountSeam = Injectable<UserAccount, PosixUserAccount>;
inline UserAccount& userAccount() {
    return UserAccountSeam::get();
}

} // namespace platform
