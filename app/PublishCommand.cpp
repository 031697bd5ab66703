// corvina publish PROJECT --to DIR | --ftp|--sftp|--ftps HOST[:PORT] --user USER [--dir DIR]:
// copies the files the project's pages need into a folder, or sends them to a server through
// the system's command-line client (ftp, OpenSSH's sftp, or lftp for FTP over TLS).  The
// password comes from CORVINA_FTP_PASSWORD or, on a terminal, a prompt that does not echo;
// never from an argument, where every user could read it.  SFTP without a password logs in
// with the user's keys (or the one --key names).

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/Commands.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Strings.h"
#include "project/FtpClient.h"
#include "project/Project.h"
#include "project/Publish.h"
#include "project/Structure.h"

namespace corvina::app {

namespace {

constexpr const char* kName = "publish";
constexpr const char* kUsage =
    "usage: corvina publish PROJECT.cvp --to DIR [--sources] [--rename-html]\n"
    "       corvina publish PROJECT.cvp --ftp|--sftp|--ftps HOST[:PORT] --user USER [--dir DIR] [--other]\n"
    "                       [--create-dir] [--rename-html] [--all]\n"
    "                       [--key FILE] [--known-hosts FILE]   (SFTP)\n"
    "                       [--accept-self-signed]              (FTPS: trust this server's own certificate)";

// The parsed command line. Empty text stands for an option that was not given, and the checks at
// the end of Parse rely on that.
struct Options {
  std::string project, to, host, user, dir, key, knownHosts;
  project::Protocol protocol = project::Protocol::Ftp;
  // Counts each --to, --ftp, --sftp and --ftps, so that Parse can insist on exactly one.
  int destinations = 0;
  bool sources = false, renameHtml = false, other = false, createDir = false, all = false, acceptSelfSigned = false;
};

// Returns nothing for every command line it refuses, without saying which rule was broken;
// RunPublish then prints the usage and returns 2.
std::optional<Options> Parse(const std::vector<std::string>& args) {
  Options o;
  std::vector<std::string> operands;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value of the current option and moves i past it, so the loop
    // does not see it again. It returns false when the option is the last argument.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    if (a == "--ftp" || a == "--sftp" || a == "--ftps") {
      o.protocol = a == "--sftp" ? project::Protocol::Sftp : a == "--ftps" ? project::Protocol::Ftps : project::Protocol::Ftp;
      ++o.destinations;
      if (!value(o.host) || o.host.empty()) return std::nullopt;
    } else if (a == "--to" || a == "--user" || a == "--dir" || a == "--key" || a == "--known-hosts") {
      // The chain picks the field by reference, so the single call of value below fills whichever
      // one the option names. An option added to the condition above needs its own place here, or
      // its value would land in knownHosts.
      std::string& into = a == "--to" ? o.to : a == "--user" ? o.user : a == "--dir" ? o.dir : a == "--key" ? o.key : o.knownHosts;
      if (a == "--to") ++o.destinations;
      if (!value(into)) return std::nullopt;
    } else if (a == "--accept-self-signed") {
      o.acceptSelfSigned = true;
    } else if (a == "--sources") {
      o.sources = true;
    } else if (a == "--rename-html") {
      o.renameHtml = true;
    } else if (a == "--other") {
      o.other = true;
    } else if (a == "--create-dir") {
      o.createDir = true;
    } else if (a == "--all") {
      o.all = true;
    } else if (a == "--") {
      // Everything after "--" is an operand, even if it looks like an option. With --to out --
      // --site.cvp, i is 2 and the copy starts at index 3, the project's name.
      operands.insert(operands.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    } else if (core::StartsWith(a, "--")) {
      return std::nullopt;
    } else {
      operands.push_back(a);
    }
  }
  // The count refuses two destinations as well as none: --to out --ftp host makes two, and so does
  // --to given twice.
  if (operands.size() != 1 || o.destinations != 1) return std::nullopt;
  // A server needs a user name under all three protocols, SFTP with keys included, and a name made
  // of blanks counts as missing.
  if (!o.host.empty() && core::Trim(o.user).empty()) return std::nullopt;
  // Options of one protocol are refused with another, rather than silently ignored.
  if ((!o.key.empty() || !o.knownHosts.empty()) && o.protocol != project::Protocol::Sftp) return std::nullopt;
  if (o.acceptSelfSigned && o.protocol != project::Protocol::Ftps) return std::nullopt;
  o.project = operands.front();
  return o;
}

// "host:port" becomes the client's "host port"; a name with more colons is left alone.
std::string ClientHost(const std::string& hostPort) {
  // For example, example.org:2121 becomes "example.org 2121". An IPv6 address such as ::1 has a
  // second colon and is returned unchanged, since its colons do not set off a port.
  const size_t colon = hostPort.find(':');
  if (colon == std::string::npos || hostPort.find(':', colon + 1) != std::string::npos) return hostPort;
  return hostPort.substr(0, colon) + " " + hostPort.substr(colon + 1);
}

// The password from the environment, or asked on the terminal without echo.  SFTP asks
// nothing: without a password it logs in with keys.
std::optional<std::string> Password(project::Protocol protocol) {
  // The variable comes first for every protocol, SFTP included. If it is set but empty, the
  // password is empty and no prompt appears.
  if (const char* env = std::getenv("CORVINA_FTP_PASSWORD")) return std::string(env);
  if (protocol == project::Protocol::Sftp) return std::string();
  // Without a terminal on standard input there is nobody to ask. The empty optional differs from
  // an empty password: PublishToServer answers it with a hint and returns 2.
  if (!::isatty(0)) return std::nullopt;
  // The prompt goes to stderr, which keeps it out of redirected output.
  std::fputs("Password: ", stderr);
  termios old{};
  const bool tty = ::tcgetattr(0, &old) == 0;
  if (tty) {
    // Only the copy loses its echo flag; `old` stays as it was read, to be put back after the
    // input.
    termios quiet = old;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(0, TCSAFLUSH, &quiet);
  }
  std::string line;
  // c is an int so that EOF stays distinct from every character. The line ends at the newline,
  // which is not kept, or at the end of the input, which may leave the password empty.
  for (int c; (c = std::fgetc(stdin)) != EOF && c != '\n';) line += static_cast<char>(c);
  // The terminal keeps its settings after the process ends, so without this step the user's shell
  // would go on without echo. A return added between the two tcsetattr calls would have to restore
  // them too.
  if (tty) ::tcsetattr(0, TCSAFLUSH, &old);
  // With echo off, the user's Enter did not move the cursor to a new line.
  std::fputs("\n", stderr);
  return line;
}

// Copies the listed files into the --to folder, which is created when needed. A single skipped
// file makes the result 1: the skipped names and their number go to stderr, and the report's own
// message is printed only when nothing was skipped.
int PublishToFolder(const Options& o, const std::vector<std::string>& lines, const project::Project& p) {
  const std::string target = core::LocalAbsolutePath(o.to, core::CurrentFolder());
  if (auto made = core::CreateDirectories(target); !made) {
    PrintError(kName, made.error().Message());
    return 1;
  }
  const auto report = project::PublishToDisk(p.Folder, lines, target, {o.sources, o.renameHtml});
  for (const auto& name : report.skipped) PrintError(kName, name + " (not copied)");
  if (!report.skipped.empty()) {
    PrintError(kName, std::to_string(report.skipped.size()) + " file(s) were not copied");
    return 1;
  }
  std::printf("%s\n", report.message.c_str());
  return 0;
}

// Finds the client before asking for the password, so nobody types one for an upload that cannot
// start. A missing client gives 1, a missing password 2, and a failed upload 1.
int PublishToServer(const Options& o, const std::vector<std::string>& lines, const project::Project& p) {
  const std::string client = project::FindClient(o.protocol);
  if (client.empty()) {
    PrintError(kName, o.protocol == project::Protocol::Sftp   ? "OpenSSH's sftp client was not found"
                      : o.protocol == project::Protocol::Ftps ? "the lftp client (for FTPS) was not found"
                                                              : "no command-line FTP client (ftp or tnftp) was found");
    return 1;
  }
  auto password = Password(o.protocol);
  if (!password) {
    PrintError(kName, "set CORVINA_FTP_PASSWORD or run on a terminal to be asked for the password");
    return 2;
  }
  project::UploadOptions options;
  options.protocol = o.protocol;
  options.host = ClientHost(o.host);
  // A relative key name is resolved against the current folder. Empty text is passed on as it is,
  // so an option that was not given does not turn into a path.
  options.identityFile = o.key.empty() ? std::string() : core::LocalAbsolutePath(o.key, core::CurrentFolder());
  options.knownHostsFile = o.knownHosts.empty() ? std::string() : core::LocalAbsolutePath(o.knownHosts, core::CurrentFolder());
  options.acceptSelfSigned = o.acceptSelfSigned;
  options.user = o.user;
  options.password = *password;
  options.baseDirectory = o.dir;
  options.type = o.other ? project::HostType::Other : project::HostType::Unix;
  options.createBaseDirectory = o.createDir;
  options.renameHtm = o.renameHtml;
  const auto result = project::UploadSite(p, lines, options, o.all, client);
  // The files sent, the number left out and the log are printed before the status is looked at, so
  // a failed upload still shows how far it got.
  for (const auto& name : result.sent) std::printf("sent %s\n", name.c_str());
  if (!result.skipped.empty())
    std::printf("%zu file(s) unchanged since the last upload, not sent\n", result.skipped.size());
  if (!result.logFile.empty()) std::printf("log in %s\n", result.logFile.c_str());
  if (!result.status) {
    PrintError(kName, result.status.error().Message());
    return 1;
  }
  return 0;
}

// Parses, opens the project, derives the file list from its structure, and hands all three to one
// of the two publishing functions, whose result becomes the exit status. A project that cannot be
// opened gives 2, like a usage error.
int RunPublish(const std::vector<std::string>& args) {
  const auto o = Parse(args);
  if (!o) {
    PrintError(kName, kUsage);
    return 2;
  }
  const auto opened = OpenProjectArgument(kName, o->project);
  if (!opened) return 2;
  const auto lines = project::FileListFromStructure(project::BuildStructure(*opened));
  return o->to.empty() ? PublishToServer(*o, lines, *opened) : PublishToFolder(*o, lines, *opened);
}

const bool registered = RegisterCommand(
    {kName, "PROJECT --to DIR | --ftp|--sftp|--ftps HOST[:PORT] --user USER [--dir DIR]",
     "copy the site's files into a folder or send them to a server (FTP, SFTP or FTPS)", &RunPublish, false});

}  // namespace
}  // namespace corvina::app
