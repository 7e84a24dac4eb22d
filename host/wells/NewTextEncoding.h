#pragma once
// The project's choice of encoding for a file that must take text its own encoding cannot
// hold (a Chinese curve name in an ASCII or Windows-1252 file): the "new_text_encoding" of
// .curvestd/settings.json, "utf-8-bom" (the default) or "gb18030".
#include "host/wells/TextEncoding.h"

#include <filesystem>
#include <string>

namespace host {

struct NewTextEncodingSetting {
    TextEncoding encoding = TextEncoding::Utf8Bom;
    std::string problem; // why the setting was not taken, when it is there but unusable
};

// UTF-8 with a BOM without the file or the key; the same, with the problem, for a file that
// is no JSON object or a value that is neither name.
NewTextEncodingSetting ReadNewTextEncoding(const std::filesystem::path& project);

} // namespace host
