// Linked into a test program whose tests compare our messages' English texts: the program
// speaks English from its start, whatever locale the machine runs the suite under.
#include "host/text/Language.h"

#include <gtest/gtest.h>

using namespace host;

namespace {

class EnglishMessages : public ::testing::Environment {
public:
    void SetUp() override { SetCurrentLanguage(Language::English); }
};

[[maybe_unused]] const ::testing::Environment* const kEnglish = ::testing::AddGlobalTestEnvironment(new EnglishMessages);

} // namespace
