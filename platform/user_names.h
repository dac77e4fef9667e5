#pragma once
// UserNameOf: the name the system knows a user by (the password database:
// /etc/passwd, or whatever the name service switch adds to it), to tell a
// person whose a file is. Any thread (getpwuid_r).
#include <sys/types.h>

#include <string>

// The login name of the user `uid` as the system keeps it (its bytes); empty
// where the system knows no user by that number.
std::string UserNameOf(uid_t uid);
