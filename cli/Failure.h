// What the program says when a command fails: the file the failure concerns,
// the library's message as one line, and the ways out (the library's
// explanation, archive/kinds/ExplainedFailure.h, and the options of this
// program that the library cannot know).
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "archive/kinds/ExplainedFailure.h"

namespace vantelm::cli {

// The command line's failures are the library's explained ones.
using CommandFailure = EExplainedFailure;
using vantelm::AboutFile;
using vantelm::ForFile;
using vantelm::KindOfPath;
using vantelm::KindWithArticle;
using vantelm::OpenArchive;
using vantelm::OpenArchiveToRead;

// "vantelm: FILE: MESSAGE", then one "vantelm: " line per way out.
std::string TerminalText(const CommandFailure& failure);

// A message on one line: a line break (the system error's CR LF among them)
// becomes one space.
std::string OneLine(std::string_view message);

// The text of a failure the library raised, for the terminal: one line, and
// any name it quotes escaped as the list shows names.
std::string MessageOf(const std::exception& failure);

// The ways out on this command line that the library's own text does not
// give ("Palette index for sprite must be specified" needs --palette).
std::vector<std::string> HintsFor(const std::exception& failure);

}  // namespace vantelm::cli
