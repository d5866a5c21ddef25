// Servers that cannot be watched: what zelk says and how it ends, in either form.
#include <nlohmann/json.hpp>

#include "tests/mariadb/server_test.h"
#include "tests/postgresql/server_test.h"
#include "tests/program/program_under_test.h"
#include "tests/program/servers/monitor.h"
#include "tests/support/loopback.h"

namespace servers_testing {
namespace {

using testing_support::Command;
using testing_support::Ending;
using testing_support::Process;

// The longest way to a connection is 10 s; the rest is for a busy machine.
constexpr std::chrono::seconds kBound{15};

struct Failure {
  const char* name;
  Target target;
  int status;
  std::string explanation = "";  // the line before the text, where there is one
};

std::vector<Failure> postgresqlFailures(const std::string& closed, const std::string& silent) {
  const std::string server =
      "postgresql://127.0.0.1:" + std::to_string(testing_support::sharedServer().port());
  return {
      {"wrong password",                         {server + "/app", "zelk", "wrong"}, 7104    },
      {"unknown user",                           {server + "/app", "nobody"},        7104    },
      {"no password",                            {server + "/app", "zelk", ""},      7122    },
      {"missing privilege",
       {server + "/app", "guest"},
       7105,                                                                                   "GRANT pg_read_all_stats TO \"guest\";"},
      {"unknown database",                                        {server + "/nowhere"},                                                         7115    },
      {"no connection",                                        {server + "/app", "limited"},                                                            7116},
      {"closed port",
       {"postgresql://" + closed + "/app"},
       7103,                                                    "connection to server at \"127.0.0.1\", port " + closed.substr(closed.find(':') + 1) +
           " failed: Connection refused"},
      {"unknown scheme", {"postgresq://" + closed},                                   7102                           },
      {"silent listener",                                    {"postgresql://" + silent + "/app"},                                    7107},
      {"not a port",                                    {"postgresql://127.0.0.1:port/app"},                                   7121                               },
  };
}

std::vector<Failure> mariadbFailures(const std::string& closed, const std::string& silent) {
  const std::string server =
      "mariadb://" + mariadb_testing::locationOf(mariadb_testing::instrumentedServer());
  const std::string process =
      "Access denied; you need (at least one of) the PROCESS privilege(s) for this operation";
  const std::string schema =
      "SELECT command denied to user 'nops'@'127.0.0.1' for table `performance_schema`.`threads`";
  const std::string nothing =
      silent +
      ": nothing came from the server, which should begin. Is it of another kind, or stopped?";
  const std::string database =
      "A MariaDB server name ends with the port: leave out the \"/\" and what follows it.";
  const std::string user =
      "A MariaDB server name has no user and no password: set them as USER and PASS in the"
      " configuration file.";
  return {
      {"wrong password",        {server, "zelk", "wrong"},  7104, ""                             },
      {"unknown user",          {server, "nobody"},         7104, ""                             },
      {"missing PROCESS",       {server, "noproc"},         7105, process                        },
      {"missing schema",        {server, "nops"},           7105, schema                         },
      {"a database is no part", {server + "/app"},          7121, database                       },
      {"a user is no part",     {"mariadb://u:secret@db1"}, 7121, user                           },
      {"closed port",           {"mariadb://" + closed},    7103, closed + ": Connection refused"},
      {"unknown scheme",        {"other://" + closed},      7102, ""                             },
      {"silent listener",       {"mariadb://" + silent},    7107, nothing                        },
  };
}

// A failing program, its two streams apart or together.
struct Attempt {
  Failure failure;
  std::unique_ptr<Monitor> monitor;
  std::unique_ptr<Process> process;
};

enum class Streams { kApart, kTogether };

Command commandFor(const Monitor& monitor, const std::vector<std::string>& arguments,
                   Streams streams) {
  Command command = monitor.command(arguments);
  if (streams == Streams::kTogether) {
    command.arguments.insert(command.arguments.begin(),
                             {"-c", "exec \"$0\" \"$@\" 2>&1", command.program});
    command.program = "/bin/sh";
  }
  return command;
}

// Every failure in one of the three ways to be run, all at once.
std::vector<Attempt> startAll(const std::vector<Failure>& failures,
                              const std::vector<std::string>& arguments, Streams streams) {
  std::vector<Attempt> attempts;
  for (const Failure& failure : failures) {
    auto monitor = std::make_unique<Monitor>(failure.target);
    auto process = std::make_unique<Process>(commandFor(*monitor, arguments, streams));
    attempts.push_back({failure, std::move(monitor), std::move(process)});
  }
  return attempts;
}

void expectOfAll(const std::vector<Attempt>& attempts,
                 const std::function<void(const Attempt&)>& expect) {
  for (const Attempt& attempt : attempts) {
    SCOPED_TRACE(attempt.failure.target.server + ": " + attempt.failure.name);
    EXPECT_EQ(attempt.process->wait(), Ending::exit(1));
    expect(attempt);
  }
}

std::string keysOf(const nlohmann::json& object) {
  nlohmann::json keys = nlohmann::json::array();
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys.dump();
}

constexpr const char* kHeaderKeys =
    R"(["copyright","description","time","title","user_configuration","version"])";

std::string explanationOf(const Failure& failure) {
  return failure.explanation.empty() ? "" : "libtal: " + failure.explanation + "\n";
}

void expectLineAfterTheSettings(const Attempt& attempt) {
  EXPECT_EQ(attempt.process->error(),
            explanationOf(attempt.failure) + failureText(attempt.failure.status) + "\n");
  EXPECT_TRUE(attempt.process->output().starts_with(program_tests::kBanner));
  EXPECT_TRUE(attempt.process->output().ends_with("//End of Configuration\n\n"));
}

void expectMemberBesideTheDocument(const Attempt& attempt) {
  EXPECT_EQ(attempt.process->error(), explanationOf(attempt.failure) + "\t\"error\": \"" +
                                          failureText(attempt.failure.status) + "\"\n");
  std::string document = attempt.process->output();
  ASSERT_TRUE(document.ends_with("\t},\n}\n"));
  document.erase(document.size() - 4, 1);  // the comma
  EXPECT_EQ(keysOf(nlohmann::json::parse(document)), kHeaderKeys);
}

void expectCompleteDocument(const Attempt& attempt) {
  nlohmann::json document = nlohmann::json::parse(attempt.process->output());
  EXPECT_EQ(document.value("error", ""), failureText(attempt.failure.status));
  document.erase("error");
  EXPECT_EQ(keysOf(document), kHeaderKeys);
}

TEST(LoginFailures, HaveOneTextAndNoSection) {
  const testing_support::SilentListener silentServer;
  const std::string silent = "127.0.0.1:" + std::to_string(silentServer.port());
  const testing_support::ReservedPort closedPort;
  const std::string closed = "127.0.0.1:" + std::to_string(closedPort.number());
  std::vector<Failure> failures = postgresqlFailures(closed, silent);
  for (const Failure& failure : mariadbFailures(closed, silent)) failures.push_back(failure);

  const auto start = std::chrono::steady_clock::now();
  const std::vector<Attempt> inText = startAll(failures, kAsText, Streams::kApart);
  const std::vector<Attempt> inJson = startAll(failures, kAsJson, Streams::kApart);
  const std::vector<Attempt> inOneStream = startAll(failures, kAsJson, Streams::kTogether);

  expectOfAll(inText, &expectLineAfterTheSettings);
  expectOfAll(inJson, &expectMemberBesideTheDocument);
  expectOfAll(inOneStream, &expectCompleteDocument);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kBound);
}

}  // namespace
}  // namespace servers_testing
