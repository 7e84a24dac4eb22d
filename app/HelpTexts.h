#pragma once
// The texts of the 帮助 menu.
#include <QString>

// Version, the libraries it runs on with their versions, and their licences.
QString AboutText();
// The methods in short, and how a run goes.
QString HowToText();
