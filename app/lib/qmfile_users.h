// qmfile adduser and deluser: the user file on the host.
#pragma once
#include <string>

namespace qmfile {

// Each returns an empty string, or what went wrong (nothing is changed then).
// The user file is created when it is missing.
std::string add_user(const std::string& user_file, const std::string& name, const std::string& password,
                     const std::string& settings);
// Removes every record of that name; `removed` tells how many.
std::string delete_user(const std::string& user_file, const std::string& name, int& removed);

// Checks a name or password as the login window can take it; empty when fine.
std::string check_name(const std::string& name);
std::string check_password(const std::string& password);

}  // namespace qmfile
