/*
 * Builds the command text that sftp and lftp read and turns the log each prints back into a
 * ClientOutcome. Both builders check the fields and names first, then write the folder commands
 * before the file commands. The log readers depend on what the builders wrote: the sftp reader on
 * the echoed "put" commands, the lftp reader on the marks its script echoes. The quoting, the "./"
 * before local names and the marks must therefore change on both sides together.
 */
#include "project/Transfer.h"

#include <algorithm>
#include <cctype>

#include "core/Strings.h"

namespace corvina::project {

namespace {

core::Error Refused(std::string_view file, std::string why) {
  return core::MakeError(core::ErrorCode::InvalidArgument, std::string(file), std::move(why));
}

// Both command texts hold one command per line, so a break inside a value would end its command
// early and make the rest a command of its own.
bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

core::Status CheckFields(const UploadOptions& options, const std::vector<std::string>& files) {
  for (std::string_view field : {std::string_view(options.host), std::string_view(options.user),
                                 std::string_view(options.password), std::string_view(options.baseDirectory),
                                 std::string_view(options.identityFile), std::string_view(options.knownHostsFile)})
    if (HasLineBreak(field)) return Refused({}, "a connection field holds a line break");
  for (const auto& file : files)
    if (HasLineBreak(file)) return Refused(core::Trim(file), "the name holds a line break");
  return {};
}

// Both clients read a double-quoted word with a back slash before a quote or a back slash.
std::string Quoted(std::string_view word) {
  std::string out = "\"";
  for (char c : word) {
    // The name a"b\c comes out as "a\"b\\c", which FirstWord turns back into the same name.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A local name always starts with "./", so that no name reads as an option of "put".
std::string LocalWord(std::string_view name) { return Quoted("./" + core::Trim(name)); }
// Only a name that starts with "-" gets the "./": "-a.htm" becomes "./-a.htm", while "/www/a.htm"
// must stay absolute.
std::string RemoteWord(std::string_view name) {
  return Quoted(core::StartsWith(name, "-") ? "./" + std::string(name) : std::string(name));
}

// The folders to make, parents first: those of the base directory when it is to be created,
// then those of the files below it.
std::vector<std::string> RemoteFolders(const std::vector<std::string>& files, const UploadOptions& options) {
  const bool unix = options.type == HostType::Unix;
  std::vector<std::string> folders;
  const std::string base = RemoteBase(options);
  // The invented file "x" stands inside the base, so that the base itself is among the folders
  // found.
  if (!base.empty() && options.createBaseDirectory) folders = FoldersOf({" " + base + "/x"}, unix);
  // These folders are relative to the base and get the prefix; those above already hold the base
  // path.
  for (const auto& folder : FoldersOf(files, unix)) folders.push_back(RemotePrefix(options) + folder);
  return folders;
}

std::string RemoteFile(std::string_view line, const UploadOptions& options) {
  return RemotePrefix(options) + core::Trim(RemoteName(line, options));
}

// The first word of a command's arguments, unquoted; a back slash takes the next character
// as it stands.
std::string FirstWord(std::string_view text) {
  // Reverses Quoted for the first argument of an echoed command. Back slashes are resolved in a
  // quoted word only; an unquoted word ends at the next blank, and a quote left open takes the
  // rest of the text.
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string word;
  if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
    const char quote = text[i++];
    for (; i < text.size() && text[i] != quote; ++i) {
      if (text[i] == '\\' && i + 1 < text.size()) ++i;
      word += text[i];
    }
  } else {
    for (; i < text.size() && text[i] != ' '; ++i) word += text[i];
  }
  return word;
}

// Takes off the "./" that LocalWord adds, so that the outcome names a file as the project does.
std::string WithoutDotSlash(std::string name) { return core::StartsWith(name, "./") ? name.substr(2) : name; }

bool Contains(std::string_view line, std::string_view part) { return line.find(part) != std::string_view::npos; }

// Matches the messages anywhere in the line and with their exact case, since the clients put their
// own names and the host around them.
bool IsConnectionFailure(std::string_view line) {
  for (std::string_view part : {"Connection refused", "connect to host", "Could not resolve hostname",
                                "Name or service not known", "No route to host", "Network is unreachable",
                                "max-retries exceeded", "Connection timed out", "Operation timed out"})
    if (Contains(line, part)) return true;
  return false;
}

}  // namespace

// Splits at the last blank, or else at a single colon: "host 2121" and "host:2121" both give
// "host" and 2121. "::1" has two colons and no blank, so it stays whole with port 0.
HostPort SplitHost(std::string_view host) {
  const std::string text = core::Trim(host);
  // Gives 1 to 65535, or -1 for anything else. The limit of five digits keeps std::stoi from
  // overflowing; "99999" passes it and is turned down by the range check.
  auto number = [](std::string_view digits) {
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      return -1;
    const int port = std::stoi(std::string(digits));
    return port > 0 && port < 65536 ? port : -1;
  };
  size_t at = text.rfind(' ');
  if (at == std::string::npos && std::count(text.begin(), text.end(), ':') == 1) at = text.find(':');
  if (at == std::string::npos) return {text, 0};
  const int port = number(core::Trim(text.substr(at + 1)));
  // A part that is no port number stays in the name: "my host" gives the name "my host" and port
  // 0.
  if (port < 0) return {text, 0};
  return {core::Trim(text.substr(0, at)), port};
}

std::string_view ProtocolName(Protocol protocol) {
  switch (protocol) {
    case Protocol::Sftp: return "SFTP";
    case Protocol::Ftps: return "FTPS";
    // Leaves the switch, so that this value and any outside the enumeration share the return
    // below.
    case Protocol::Ftp: break;
  }
  return "FTP";
}

core::Result<std::string> SftpBatchText(const std::vector<std::string>& lines, const UploadOptions& options) {
  const auto files = FileLines(lines);
  if (auto checked = CheckFields(options, files); !checked) return checked.error();
  for (const auto& file : files)
    if (core::Trim(file).find_first_of("*?[]") != std::string::npos)
      return Refused(core::Trim(file), "the name holds a pattern character (* ? [ ]) the SFTP client would expand");
  std::string text;
  // The "-" before a command tells sftp to go on when it fails, as "mkdir" does for a folder that
  // exists.
  for (const auto& folder : RemoteFolders(files, options)) text += "-mkdir " + RemoteWord(folder) + "\n";
  for (const auto& file : files) text += "-put " + LocalWord(file) + " " + RemoteWord(RemoteFile(file, options)) + "\n";
  return text + "-pwd\n";
}

std::vector<std::string> SftpArguments(std::string_view program, const UploadOptions& options) {
  const HostPort host = SplitHost(options.host);
  std::vector<std::string> args{std::string(program)};
  // The first value given wins in ssh: these come before the batch switch adds its own.
  if (!options.password.empty())
    args.insert(args.end(), {"-o", "BatchMode=no", "-o", "NumberOfPasswordPrompts=1"});
  args.insert(args.end(), {"-o", "StrictHostKeyChecking=accept-new", "-o", "ConnectTimeout=20"});
  if (!options.knownHostsFile.empty()) args.insert(args.end(), {"-o", "UserKnownHostsFile=" + options.knownHostsFile});
  // IdentitiesOnly keeps ssh from offering other keys held by an agent, which could use up the
  // tries a server allows before the chosen key comes up.
  if (!options.identityFile.empty())
    args.insert(args.end(), {"-o", "IdentitiesOnly=yes", "-i", options.identityFile});
  // Port 0 leaves the switch out, so the client picks the port itself.
  if (host.port > 0) args.insert(args.end(), {"-P", std::to_string(host.port)});
  args.insert(args.end(), {"-b", "-"});
  // "--" ends the options: a host that starts with "-" stays a host.
  args.insert(args.end(), {"--", core::Trim(options.user) + "@" + host.name});
  return args;
}

core::Result<std::string> LftpScriptText(const std::vector<std::string>& lines, const UploadOptions& options) {
  const auto files = FileLines(lines);
  if (auto checked = CheckFields(options, files); !checked) return checked.error();
  const HostPort host = SplitHost(options.host);
  // The name goes unquoted into a "set" command and into a URL below. A blank or a quote would
  // break the command, and "/" or "@" would be read as the path or the user of the URL.
  if (host.name.empty() || host.name.find_first_of(" \"'\\/@") != std::string::npos)
    return Refused({}, "the host name is not a name or an address");
  // The settings stand before "open" so that the connection is made under them. With fail-exit
  // off, a failed "mkdir" or "put" does not end the script.
  std::string text =
      "set cmd:fail-exit no\n"
      "set ftp:ssl-allow true\nset ftp:ssl-force true\nset ftp:ssl-protect-data true\nset ftp:ssl-auth TLS\n"
      "set ssl:verify-certificate true\n"
      "set net:max-retries 2\nset net:reconnect-interval-base 2\nset net:timeout 20\n";
  // The user's choice for this one server only.
  if (options.acceptSelfSigned) text += "set ssl:verify-certificate/" + host.name + " no\n";
  text += "open " + std::string(host.port > 0 ? "-p " + std::to_string(host.port) + " " : "") + Quoted("ftp://" + host.name) + "\n";
  text += "user " + Quoted(core::Trim(options.user)) + " " + Quoted(options.password) + "\n";
  // "user" only sets the name and password; this NOOP is the first command to need the login. If
  // it fails, the script ends here with status 1, before any folder or file is touched.
  text += "quote NOOP >/dev/null && echo " + Quoted(kLoggedInMark) + " || exit 1\n";
  for (const auto& folder : RemoteFolders(files, options)) text += "mkdir -p -f " + RemoteWord(folder) + "\n";
  for (const auto& file : files) {
    // After "put", "&&" leads to the sent mark and "||" to the other one. ReadLftpLog finds
    // "[sent] ./a.htm" and reports "a.htm".
    const std::string local = LocalWord(file);
    text += "put " + local + " -o " + RemoteWord(RemoteFile(file, options)) + " && echo " +
            Quoted(std::string(kSentMark) + "./" + core::Trim(file)) + " || echo " +
            Quoted(std::string(kNotSentMark) + "./" + core::Trim(file)) + "\n";
  }
  return text + "quit\n";
}

// Follows the log with one flag: an echoed "put" sets sending, and the next line that matters
// settles that file. Another "sftp> " line means it went; any other text, except blank lines and
// "Uploading ", is its error.
ClientOutcome ReadSftpLog(std::string_view log) {
  ClientOutcome outcome;
  std::string current;
  bool sending = false;
  // Keeps the first reason given, since later messages are often only its consequences.
  auto refuse = [&](std::string why) {
    if (outcome.refusal.empty()) outcome.refusal = std::move(why);
  };
  for (const auto& raw : core::Split(log, "\n")) {
    const std::string line = core::TrimRight(raw);
    if (core::StartsWith(line, "sftp> ")) {
      // The next command's echo: the "put" before it ran to its end without a complaint.
      outcome.connected = outcome.loggedIn = true;
      if (sending) outcome.sent.push_back(current);
      sending = false;
      std::string command = line.substr(6);
      // The echo repeats the command as it stood in the batch, with the "-" that lets it fail.
      if (core::StartsWith(command, "-")) command.erase(0, 1);
      if (core::StartsWith(command, "put ")) {
        current = WithoutDotSlash(FirstWord(std::string_view(command).substr(4)));
        sending = !current.empty();
      }
      continue;
    }
    if (line.empty() || core::StartsWith(line, "Uploading ")) continue;
    if (sending) {
      outcome.failed.push_back(current);
      refuse(line);
      // With the flag off, further error lines do not list the file twice and the next prompt does
      // not count it as sent.
      sending = false;
      continue;
    }
    // Sets the refusal directly instead of through refuse, so this reason replaces one noted
    // earlier.
    if (Contains(line, "REMOTE HOST IDENTIFICATION HAS CHANGED") || Contains(line, "Host key verification failed")) {
      outcome.refusal = "the server's host key is not the one known for it (a changed key may mean someone is "
                        "listening in; remove the old key from known_hosts only if you know why it changed)";
    } else if (Contains(line, "Permission denied (")) {
      // ssh lists the login methods in brackets after these words, which tells a refused login
      // from a refused file. The server was reached, so connected is set and loggedIn is not.
      outcome.connected = true;
      refuse(line);
    } else if (IsConnectionFailure(line)) {
      refuse(line);
    }
  }
  // A "put" with no echo after it may have been cut off with the connection.
  if (sending) {
    outcome.failed.push_back(current);
    refuse("the connection ended during the transfer");
  }
  return outcome;
}

// Sorts each line by the first test that fits it. The marks come first, so that a file name
// holding words such as "Login failed" is not taken for an error.
ClientOutcome ReadLftpLog(std::string_view log) {
  ClientOutcome outcome;
  bool loginRefused = false, unreachable = false;
  std::string certificate;
  std::string firstError;
  for (const auto& raw : core::Split(log, "\n")) {
    const std::string line = core::TrimRight(raw);
    if (line == kLoggedInMark) {
      outcome.connected = outcome.loggedIn = true;
    } else if (core::StartsWith(line, kSentMark)) {
      outcome.sent.push_back(WithoutDotSlash(line.substr(kSentMark.size())));
    } else if (core::StartsWith(line, kNotSentMark)) {
      outcome.failed.push_back(WithoutDotSlash(line.substr(kNotSentMark.size())));
    } else if (Contains(line, "Certificate verification")) {
      if (certificate.empty()) certificate = line;
    } else if (Contains(line, "Login failed") || Contains(line, "Login incorrect")) {
      loginRefused = true;
      if (firstError.empty()) firstError = line;
    } else if (IsConnectionFailure(line)) {
      unreachable = true;
      if (firstError.empty()) firstError = line;
    } else if (line.find(": ") != std::string::npos && !line.empty() && std::islower(static_cast<unsigned char>(line[0]))) {
      if (firstError.empty()) firstError = line;  // "put: ...", "mkdir: ..."
    }
  }
  // A refused certificate ends the run before any login; after one it was not ours.
  if (!certificate.empty() && !outcome.loggedIn) {
    // Drops what stands before the phrase: "x: Certificate verification: y" is reported as
    // "Certificate verification: y".
    const size_t cut = certificate.find("Certificate verification");
    outcome.refusal = "the server's certificate is not trusted (" + certificate.substr(cut) +
                      "); accept a self-signed certificate only for a server you know to use one";
    return outcome;
  }
  if (!outcome.loggedIn) {
    // Without the login mark, the server counts as reached unless a line said otherwise. A refused
    // login proves that it answered, and so overrides an earlier connection failure.
    outcome.connected = !unreachable;
    if (loginRefused) outcome.connected = true;
  }
  // May be set after a good login too, for instance by a "put" that failed while other files went.
  outcome.refusal = firstError;
  return outcome;
}

ClientOutcome ReadTransferLog(Protocol protocol, std::string_view log) {
  switch (protocol) {
    case Protocol::Sftp: return ReadSftpLog(log);
    case Protocol::Ftps: return ReadLftpLog(log);
    case Protocol::Ftp: break;
  }
  return ReadClientLog(log);
}

}  // namespace corvina::project
