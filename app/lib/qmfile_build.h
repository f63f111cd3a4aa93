// qmfile build: a settings file made again from the text `qmfile dump` wrote,
// byte for byte, so that settings can be kept and reviewed as text.
#pragma once
#include <string>

#include "app/lib/qmfile_texts.h"

namespace qmfile {

// The settings file of a dump; errors name the line ("line 7: ...").
TextsResult build_settings(const std::string& dump_text);

}  // namespace qmfile
