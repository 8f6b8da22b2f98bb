/*
 * Follows the command line from raw words to the chosen back end. parse_command_line turns argv
 * into a result that holds either arguments or a text with an exit status, check_replay_options
 * then judges the replay settings among those arguments, and choose_backend picks where to draw.
 * Parser cases go through the parse helper, while the two later steps get hand-built CommandLine
 * values, so a parser failure does not hide theirs. The UTF-8 check behind the replay errors is
 * also tested directly on byte strings.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick {
namespace {

// Puts a program name at index 0, as in a real argv, so parse({"--sdl"}) passes a count of 2. The
// vector has no null pointer after the last word, so the count alone marks the end.
ParsedCommandLine parse(const std::vector<const char*>& words) {
  std::vector<const char*> argv{"tarnwick"};
  argv.insert(argv.end(), words.begin(), words.end());
  return parse_command_line(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, ParseErrorsEndWithStatusOneAndAUsageMessage) {
  // An option of the program's own after --replay-file is its missing value, never a
  // file name: the same error as --replay-file at the end.
  const std::string missing_value = parse({"--replay-file"}).err;
  // The flagged rows compare their message with this text, so an empty reference must stop the
  // test here.
  ASSERT_NE(missing_value, "");
  struct Case {
    std::vector<const char*> words;
    // Set for rows whose message must equal the one for a lone --replay-file. The other rows
    // accept any message that is not empty.
    bool missing_value = false;
  };
  // A repeated option is an error even when both values agree, as with --replay-file=a given
  // twice. In the flagged rows a later file name does not rescue the value: --replay-file --sdl
  // out.log still fails. Even --help is refused in that place, so the result is status 1 and not
  // the help text.
  const Case cases[] = {
      {{"--opengl", "--sdl"}},
      {{"--sdl", "--remote"}},
      {{"--opengl", "--sdl", "--remote"}},
      {{"--replay-file"}},
      {{"--no-such-flag"}},
      {{"-x"}},
      {{"--sdl", "--sdl"}},
      {{"--invincible", "--invincible"}},
      {{"--exit-after", "--exit-after"}},
      {{"--replay-full-speed", "--replay-full-speed"}},
      {{"--replay-file", "a", "--replay-file", "b"}},
      {{"--replay-file=a", "--replay-file=a"}},
      {{"one.log", "two.log"}},
      {{"--exit-after=3"}},
      {{"--replay-file", "--remote"}, true},
      {{"--replay-file", "--opengl"}, true},
      {{"--replay-file", "--sdl", "out.log"}, true},
      {{"--replay-file", "--exit-after"}, true},
      {{"--replay-file", "--invincible"}, true},
      {{"--replay-file", "--replay-full-speed"}, true},
      {{"--replay-file", "--replay-file", "out.log"}, true},
      {{"--replay-file", "--help"}, true},
      {{"--replay-file", "-h"}, true},
      {{"--replay-file", "-V"}, true},
      {{"--replay-file", "--version"}, true},
      {{"--replay-file", "--remote=1"}, true},
      {{"--sdl", "--replay-file", "--exit-after", "r.log"}, true},
  };
  for (const Case& c : cases) {
    // Joins the words of the row so that a failed check names the command line it came from.
    std::string shown;
    for (const char* w : c.words) shown += std::string(w) + " ";
    ParsedCommandLine p = parse(c.words);
    EXPECT_FALSE(p.args.has_value()) << shown;
    EXPECT_EQ(p.exit_status, 1) << shown;
    EXPECT_NE(p.err, "") << shown;
    if (c.missing_value) {
      EXPECT_EQ(p.err, missing_value) << shown;
    }
    // Errors go to err alone; anything on out would mix with the text that help and version print
    // there.
    EXPECT_EQ(p.out, "") << shown;
  }
}

TEST(CommandLineTest, HelpAndVersionGoToStandardOutputWithStatusZero) {
  for (const char* word : {"-h", "--help", "-V", "--version"}) {
    // The extra --sdl is valid by itself, yet the result still holds no arguments: help and
    // version end the run instead of starting a game.
    ParsedCommandLine p = parse({word, "--sdl"});
    EXPECT_FALSE(p.args.has_value()) << word;
    EXPECT_EQ(p.exit_status, 0) << word;
    EXPECT_EQ(p.err, "") << word;
    EXPECT_NE(p.out, "") << word;
  }
  const std::string help = parse({"--help"}).out;
  // Each text is searched for as one unbroken piece, so a line break inserted inside a description
  // would fail the test, while changes around it would not.
  for (const char* text : {"Roguelike game about addiction", "Replay this file instead of starting and playing a new game",
                           "Don't slow the replay down (useful for getting accurate measurements)",
                           "Path where to store the replay log.", "Exit after the game or replay has finished",
                           "Makes the player character invincible. They do not die.", "Use the SDL2 rendering backend",
                           "Don't create a game window. The input and output is controled via ZeroMQ.", "--opengl"}) {
    EXPECT_NE(help.find(text), std::string::npos) << text;
  }
}

TEST(CommandLineTest, ValuesAndFlagsArriveAsGiven) {
  ParsedCommandLine none = parse({});
  // The lines below look inside the optional, so the test must stop here if it is empty.
  ASSERT_TRUE(none.args.has_value());
  EXPECT_FALSE(none.args->replay.has_value());
  EXPECT_FALSE(none.args->replay_file.has_value());
  EXPECT_FALSE(none.args->exit_after || none.args->invincible || none.args->replay_full_speed);
  EXPECT_FALSE(none.args->opengl || none.args->sdl || none.args->remote);

  // The one word without a dash becomes the replay to play, wherever the flags stand around it.
  ParsedCommandLine all = parse({"game.replay", "--replay-full-speed", "--exit-after", "--invincible", "--remote"});
  ASSERT_TRUE(all.args.has_value());
  EXPECT_EQ(all.args->replay, "game.replay");
  EXPECT_TRUE(all.args->replay_full_speed && all.args->exit_after && all.args->invincible && all.args->remote);

  ParsedCommandLine file = parse({"--replay-file", "out.log", "--opengl"});
  ASSERT_TRUE(file.args.has_value());
  EXPECT_EQ(file.args->replay_file, "out.log");
  EXPECT_TRUE(file.args->opengl);
  EXPECT_EQ(parse({"--replay-file=x y"}).args->replay_file, "x y");
  // An empty value is still a value.
  EXPECT_EQ(parse({"--replay-file", ""}).args->replay_file, "");
  // Only the program's own options end the value: other words that start with a dash
  // are file names, and a value given with '=' is taken as it stands.
  EXPECT_EQ(parse({"--replay-file", "-x.log"}).args->replay_file, "-x.log");
  // As a value this unknown option is just a file name, although --no-such-flag in an option's
  // place is an error.
  EXPECT_EQ(parse({"--replay-file", "--other.log"}).args->replay_file, "--other.log");
  EXPECT_EQ(parse({"--replay-file=--remote"}).args->replay_file, "--remote");
  // After a bare -- the next word is no longer read as an option, so it fills replay and not
  // replay_file.
  EXPECT_EQ(parse({"--", "--replay-file"}).args->replay, "--replay-file");
}

TEST(CommandLineTest, ReplayChecks) {
  struct Case {
    CommandLine args;
    std::optional<std::string> replay_log;
    std::string error;
  };
  // Starts from the default arguments and lets the row change only what it needs. Rows with
  // several settings join them with the comma operator in one statement.
  auto with = [](auto fill) {
    CommandLine a;
    fill(a);
    return a;
  };
  // Ends in a byte that announces a two-byte sequence, with no second byte after it.
  const std::string bad = "caf\xC3";
  // The rows also fix which error wins. A broken replay name together with a log file reports the
  // UTF-8 error and not the conflict between the two options. Full speed with a log file but no
  // replay reports the full-speed error. Rows with an error expect no log name back.
  const Case cases[] = {
      {{}, std::nullopt, ""},
      {with([](CommandLine& a) { a.replay_file = "r.log"; }), "r.log", ""},
      {with([](CommandLine& a) { a.replay_full_speed = true; }), std::nullopt,
       "The `full-replay-speed` option can only be used if the replay log is passed."},
      {with([](CommandLine& a) { a.replay_full_speed = true, a.replay_file = "r.log"; }), std::nullopt,
       "The `full-replay-speed` option can only be used if the replay log is passed."},
      {with([](CommandLine& a) { a.replay = "old.replay", a.replay_file = "r.log"; }), std::nullopt,
       "The `replay-file` option can only be used during regular game, not replay."},
      // A replay is accepted, but the game is a new one with no log.
      {with([](CommandLine& a) { a.replay = "old.replay", a.replay_full_speed = true, a.exit_after = true; }),
       std::nullopt, ""},
      {with([&](CommandLine& a) { a.replay = bad; }), std::nullopt, "unexpected invalid UTF-8 code point"},
      {with([&](CommandLine& a) { a.replay = bad, a.replay_file = "r.log"; }), std::nullopt,
       "unexpected invalid UTF-8 code point"},
      {with([&](CommandLine& a) { a.replay_file = bad; }), std::nullopt, "unexpected invalid UTF-8 code point"},
      {with([](CommandLine& a) { a.replay_file = "sp\xC3\xA4t.log"; }), "sp\xC3\xA4t.log", ""},
  };
  for (const Case& c : cases) {
    ReplayOptions r = check_replay_options(c.args);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.replay_log, c.replay_log);
  }
}

TEST(CommandLineTest, BackendChoice) {
  CommandLine a;
  EXPECT_EQ(choose_backend(a), Backend::Sdl);
  a.sdl = true;
  EXPECT_EQ(choose_backend(a), Backend::Sdl);
  // Going back to the defaults leaves one back end flag set at a time, since the parser refuses
  // two together. With no flag the choice is the same as with sdl.
  a = {};
  a.opengl = true;
  EXPECT_EQ(choose_backend(a), Backend::Opengl);
  a = {};
  a.remote = true;
  EXPECT_EQ(choose_backend(a), Backend::Remote);
}

TEST(Utf8Test, AcceptsTextAndRejectsBrokenSequences) {
  EXPECT_TRUE(is_valid_utf8(""));
  EXPECT_TRUE(is_valid_utf8("plain.log"));
  EXPECT_TRUE(is_valid_utf8("\xE2\x82\xAC \xF0\x9F\x98\x80 \xC3\xA9"));
  // The broken forms are a continuation byte by itself, cut-off sequences, overlong encodings, a
  // surrogate, a value above U+10FFFF and a byte that UTF-8 never uses.
  for (std::string_view bad : {"\x80", "\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                               "\xFF", "a\xE2\x82"}) {
    EXPECT_FALSE(is_valid_utf8(bad)) << testing::PrintToString(std::string(bad));
  }
}

}  // namespace
}  // namespace tarnwick
