/*
 * Works out which project files to publish and either copies them to a folder or writes the
 * commands for an FTP client. File lines start with a blank; FileLines picks them out for the
 * script, client and disk functions, and FoldersOf derives the folders they need. A manifest
 * remembers the size and hash of the files sent to each destination: ChangedFiles compares the
 * disk with it and RecordSent brings it up to date. After a transfer, ReadClientLog sorts the
 * client's output into an outcome, which CheckOutcome tests against the expected names.
 */
#include "project/Publish.h"

#include <algorithm>
#include <cctype>

#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Strings.h"
#include "project/Sha256.h"

namespace corvina::project {

namespace {

// Only ".htm" in any case counts; "a.html" does not, so it is neither renamed nor paired with a
// source document.
bool IsHtm(std::string_view name) { return core::ToUpper(core::ExtractFileExt(core::Trim(name))) == ".HTM"; }

std::string ForHost(std::string_view text, bool unix) {
  return unix ? core::ReplaceAll(text, "\\", "/") : std::string(text);
}

std::string WithoutClosingSeparator(std::string text) {
  if (!text.empty() && (text.back() == '/' || text.back() == '\\')) text.pop_back();
  return text;
}

// For a Unix host "www\" and "www/" both become "www". Commands, prefix and manifest key all start
// from this result, so they agree on the spelling.
std::string BaseDirectory(const UploadOptions& options) {
  return WithoutClosingSeparator(ForHost(core::Trim(options.baseDirectory), options.type == HostType::Unix));
}

// Visits a node before its children, in list order; the node passed in first, such as the
// structure's root, is not itself handed to fn.
template <class Fn>
void ForEachNode(const StructureNode& node, Fn&& fn) {
  for (const auto& child : node.Children) {
    fn(child);
    ForEachNode(child, fn);
  }
}

// The name a structure node's text gives between its last "[" and the following "]".
std::string BracketName(std::string_view text) {
  const size_t open = text.rfind('[');
  if (open == std::string_view::npos) return {};
  const size_t close = text.find(']', open);
  // Without a closing "]" the rest of the text is taken, so "Home [a.cvd" still gives "a.cvd".
  return core::Trim(text.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
}

// A client argument: quoted when it holds a blank, a quote or a back slash.
std::string Quoted(std::string_view arg) {
  // An empty argument goes on to the quoting and becomes a pair of quotes; left bare it would
  // vanish and the next argument would take its place.
  if (!arg.empty() && arg.find_first_of(" \t\"\\") == std::string_view::npos) return std::string(arg);
  std::string out = "\"";
  for (char c : arg) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// A name that stays inside the folder it is taken from.
bool StaysInside(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  // Whole parts are compared, so "a..b" passes, while "a/../b" is refused although it would end up
  // inside. Back slashes are turned first so that both separators split the name.
  for (const auto& part : core::Split(core::ReplaceAll(name, "\\", "/"), "/"))
    if (part == "..") return false;
  return true;
}

// The source is read before the folder is made, so a missing source creates nothing here.
core::Status CopyFile(const std::string& from, const std::string& to) {
  auto bytes = core::ReadFile(from);
  if (!bytes) return bytes.error();
  if (auto made = core::CreateDirectories(core::ExtractFileDir(to)); !made) return made.error();
  return core::WriteFileAtomic(to, *bytes);
}

}  // namespace

std::vector<std::string> FileListFromStructure(const Structure& structure) { return FileListFromStructure(structure, {}); }

std::vector<std::string> FileListFromStructure(const Structure& structure, const std::function<void(size_t)>& progress) {
  std::vector<std::string> lines;
  ForEachNode(structure.Root, [&](const StructureNode& node) {
    std::string name = BracketName(node.Text);
    if (!name.empty() && !IsExternalUrl(name)) {
      // A document is listed as its page: "Home [index.cvd]" gives the line " index.htm". The
      // extension changes before the duplicate check, so a node naming the page directly adds no
      // second line.
      if (core::ToUpper(core::ExtractFileExt(name)) == ".CVD") name = core::ChangeFileExt(name, ".htm");
      std::string line = " " + name;
      if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(std::move(line));
    }
    // Called for every node, also when it added no line, with the number of lines so far.
    if (progress) progress(lines.size());
  });
  return lines;
}

std::string FileCountText(size_t lines) { return std::to_string(lines) + " file(s)."; }

// The leading blank is what marks a file; other lines and blank ones are dropped, while the kept
// lines retain their blank.
std::vector<std::string> FileLines(const std::vector<std::string>& lines) {
  std::vector<std::string> files;
  for (const auto& line : lines)
    if (core::StartsWith(line, " ") && !core::Trim(line).empty()) files.push_back(line);
  return files;
}

std::vector<std::string> FoldersOf(const std::vector<std::string>& fileLines, bool unix) {
  std::vector<std::string> folders;
  auto add = [&](std::string folder) {
    // Collecting stops at kMaxFolders. The empty name arises for files without a folder and for a
    // path that starts with a separator.
    if (folder.empty() || folder == "." || folders.size() >= kMaxFolders) return;
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
  };
  for (const auto& line : fileLines) {
    const std::string folder = WithoutClosingSeparator(ForHost(core::ExtractFilePath(core::Trim(line)), unix));
    // Every parent first, so that "mkdir a/b/c" never runs before "a/b" exists.
    for (size_t at = folder.find_first_of("/\\"); at != std::string::npos; at = folder.find_first_of("/\\", at + 1))
      add(folder.substr(0, at));
    add(folder);
  }
  // A parent's name is shorter than that of anything below it, so sorting by length keeps parents
  // ahead; the stable sort leaves equal lengths in order of first use.
  std::stable_sort(folders.begin(), folders.end(),
                   [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  return folders;
}

std::string RemoteName(std::string_view fileLine, const UploadOptions& options) {
  std::string remote = ForHost(fileLine, options.type == HostType::Unix);
  if (options.renameHtm && IsHtm(remote)) return " " + core::ChangeFileExt(core::TrimRight(remote), ".html");
  // The leading blank of the line is still in the result, so ClientScriptText trims it before
  // putting the prefix in front.
  return remote;
}

std::vector<std::string> ScriptLines(const std::vector<std::string>& lines, const UploadOptions& options) {
  // The two lines after "open" answer the client's prompts for name and password, so nothing may
  // come between them.
  std::vector<std::string> script{"open " + core::Trim(options.host), options.user, options.password};
  const std::string base = BaseDirectory(options);
  if (!base.empty() && options.createBaseDirectory) script.push_back("mkdir " + base);
  // The folder and file names further down are relative to the base directory, so the "cd" has to
  // precede them and follow the "mkdir" that may create it.
  if (!base.empty()) script.push_back("cd " + base);
  script.push_back("bin");
  const auto files = FileLines(lines);
  for (const auto& folder : FoldersOf(files, options.type == HostType::Unix)) script.push_back("mkdir " + folder);
  // No blank is added after "send" because the file line brings its own.
  for (const auto& file : files) script.push_back("send" + file + " " + RemoteName(file, options));
  script.push_back("quit");
  return script;
}

bool CanCreateScript(std::string_view host, std::string_view user) {
  return !core::Trim(host).empty() && !core::Trim(user).empty();
}

std::string ScriptFileName(const Project& project) { return project.PathOf(core::Trim(project.Name) + ".ftp"); }

core::Result<std::string> ClientScriptText(const std::vector<std::string>& lines, const UploadOptions& options) {
  // The client reads one command per line, so a line break within a field would end its command
  // early and turn the rest into another one.
  for (std::string_view field : {std::string_view(options.host), std::string_view(options.user),
                                 std::string_view(options.password), std::string_view(options.baseDirectory)})
    if (HasLineBreak(field)) return core::MakeError(core::ErrorCode::InvalidArgument, {}, "a connection field holds a line break");
  const auto files = FileLines(lines);
  for (const auto& file : files)
    if (HasLineBreak(file)) return core::MakeError(core::ErrorCode::InvalidArgument, core::Trim(file), "the name holds a line break");
  std::string text = "open " + core::Trim(options.host) + "\n";
  // Name and password go into one "user" command here, where ScriptLines gives them as separate
  // answers. Quoting keeps a blank in either from splitting it.
  text += "user " + Quoted(options.user) + " " + Quoted(options.password) + "\n";
  // Remote names carry the base directory instead of a "cd" into it: when the folder is
  // missing every "send" is refused and reported, instead of landing in the login folder.
  const bool unix = options.type == HostType::Unix;
  const std::string base = BaseDirectory(options);
  const std::string prefix = base.empty() ? std::string() : base + (unix ? "/" : "\\");
  // FoldersOf expects file lines, so a made-up file "x" is placed in the base directory. For
  // "www/site" that yields "www" and then "www/site".
  if (!base.empty() && options.createBaseDirectory)
    for (const auto& folder : FoldersOf({" " + base + "/x"}, unix)) text += "mkdir " + Quoted(folder) + "\n";
  text += "bin\n";
  for (const auto& folder : FoldersOf(files, unix)) text += "mkdir " + Quoted(prefix + folder) + "\n";
  for (const auto& file : files)
    text += "send " + Quoted(core::Trim(file)) + " " + Quoted(prefix + core::Trim(RemoteName(file, options))) + "\n";
  return text + "quit\n";
}

std::string RemoteBase(const UploadOptions& options) { return BaseDirectory(options); }

std::string RemotePrefix(const UploadOptions& options) {
  const std::string base = BaseDirectory(options);
  // The same rule as the prefix in ClientScriptText; if they differed, names built from one would
  // not match those sent with the other.
  return base.empty() ? std::string() : base + (options.type == HostType::Unix ? "/" : "\\");
}

std::string ChooseLogFile(std::string_view folder) {
  // An existing log is deleted and its number used again; one that cannot be removed passes the
  // turn to the next number. An empty result means that none of ftp0.log to ftp10000.log could be
  // had.
  for (int n = 0; n <= 10000; ++n) {
    const std::string path = core::JoinPath(folder, "ftp" + std::to_string(n) + ".log");
    if (!core::PathExists(path)) return path;
    if (core::FileExists(path) && core::RemoveFile(path)) return path;
  }
  return {};
}

PublishReport PublishToDisk(std::string_view projectFolder, const std::vector<std::string>& lines,
                            std::string_view target, const PublishOptions& options) {
  PublishReport report;
  const std::string to = WithSeparator(target);
  const auto files = FileLines(lines);
  // A failure is ignored here because CopyFile creates the folder again and its error ends up in
  // the report.
  for (const auto& folder : FoldersOf(files, true))
    if (StaysInside(folder)) (void)core::CreateDirectories(to + folder);
  // Each call adds one entry to either copied or skipped and then returns, so one bad file does
  // not stop the others.
  auto copy = [&](const std::string& name, const std::string& destName) {
    if (!StaysInside(name) || !StaysInside(destName)) {
      report.skipped.push_back(name + ": outside the project folder");
      return;
    }
    const std::string dest = to + destName;
    if (auto copied = CopyFile(core::JoinPath(projectFolder, name), dest); !copied) {
      report.skipped.push_back(copied.error().Message());
      return;
    }
    report.copied.push_back(dest);
  };
  for (const auto& line : files) {
    const std::string name = core::Trim(line);
    const bool page = IsHtm(name);
    copy(name, page && options.renameHtm ? core::ChangeFileExt(name, ".html") : name);
    // The source keeps its extension even when the page is renamed: "a.htm" can be published as
    // "a.html" with "a.cvd" beside it.
    if (page && options.includeSources) copy(core::ChangeFileExt(name, ".cvd"), core::ChangeFileExt(name, ".cvd"));
  }
  report.message = PublishedMessage(to);
  return report;
}

std::string PublishedMessage(std::string_view target) {
  return "The project was successfully published in the " + std::string(target) + " directory.";
}

std::string ManifestFileName(const Project& project) { return project.PathOf(core::Trim(project.Name) + ".sent"); }

std::string DestinationKey(const UploadOptions& options) {
  std::string host = core::Trim(options.host);
  // A blank inside the host field becomes a colon, so "host 2121" enters the key as "host:2121".
  std::replace(host.begin(), host.end(), ' ', ':');
  const char* scheme = options.protocol == Protocol::Sftp ? "sftp://" : options.protocol == Protocol::Ftps ? "ftps://" : "ftp://";
  // Protocol, user, host and base directory all form part of the key. Changing one makes a new
  // destination with no files recorded, so everything is sent again.
  return scheme + core::Trim(options.user) + "@" + host + "/" + BaseDirectory(options);
}

std::string EncodeManifest(const Manifest& manifest) {
  std::string text;
  for (const auto& d : manifest.destinations) {
    // A bracketed key opens a destination and its file lines follow until the next key;
    // DecodeManifest assigns files by this order.
    text += "[" + d.key + "]\n";
    for (const auto& f : d.files) text += std::to_string(f.size) + "\t" + f.hash + "\t" + f.name + "\n";
  }
  return text;
}

Manifest DecodeManifest(std::string_view text) {
  Manifest manifest;
  for (const auto& raw : core::Split(text, "\n")) {
    const std::string line = core::TrimRight(raw);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      manifest.destinations.push_back({line.substr(1, line.size() - 2), {}});
      continue;
    }
    const auto fields = core::Split(line, "\t");
    // A line that does not fit is skipped instead of failing the whole manifest; its file then
    // counts as changed and is sent again. A SHA-256 hash has 64 hex digits, and a file line
    // before the first key has no destination to join.
    if (manifest.destinations.empty() || fields.size() != 3 || fields[1].size() != 64 || fields[2].empty()) continue;
    if (fields[0].empty() || !std::all_of(fields[0].begin(), fields[0].end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      continue;
    // Eighteen digits always fit a 64-bit number, so stoll below cannot throw for a value out of
    // range.
    if (fields[0].size() > 18) continue;
    manifest.destinations.back().files.push_back({fields[2], std::stoll(fields[0]), fields[1]});
  }
  return manifest;
}

core::Result<Manifest> ReadManifest(std::string_view path) {
  // No manifest means that nothing has been recorded yet, which is an ordinary first run and not
  // an error.
  if (!core::FileExists(path)) return Manifest{};
  auto text = core::ReadFile(path, int64_t{64} << 20);
  if (!text) return text.error();
  return DecodeManifest(*text);
}

SentFile CurrentState(std::string_view projectFolder, std::string_view name) {
  // Size -1 stands for a file that could not be read, which keeps it apart from an empty file with
  // size 0.
  SentFile state{core::Trim(name), -1, {}};
  auto bytes = core::ReadFile(core::JoinPath(projectFolder, state.name));
  if (!bytes) return state;
  state.size = static_cast<int64_t>(bytes->size());
  state.hash = Sha256Hex(*bytes);
  return state;
}

ChangeSet ChangedFiles(std::string_view projectFolder, const std::vector<std::string>& fileLines,
                       const Manifest& manifest, std::string_view destination, bool everything) {
  ChangeSet changes;
  const Manifest::Destination* known = nullptr;
  for (const auto& d : manifest.destinations)
    if (d.key == destination) known = &d;
  for (const auto& line : fileLines) {
    bool same = false;
    // Files are read and hashed only when there is a record to compare with; otherwise all lines
    // go straight to send.
    if (!everything && known) {
      const SentFile now = CurrentState(projectFolder, line);
      // An unreadable file never counts as unchanged, so it stays in send.
      same = now.size >= 0 && std::find(known->files.begin(), known->files.end(), now) != known->files.end();
    }
    (same ? changes.skipped : changes.send).push_back(line);
  }
  return changes;
}

void RecordSent(Manifest& manifest, std::string_view destination, const std::vector<SentFile>& sent) {
  auto it = std::find_if(manifest.destinations.begin(), manifest.destinations.end(),
                         [&](const Manifest::Destination& d) { return d.key == destination; });
  if (it == manifest.destinations.end()) {
    manifest.destinations.push_back({std::string(destination), {}});
    // The iterator is taken anew because push_back can invalidate the old one.
    it = std::prev(manifest.destinations.end());
  }
  for (const auto& file : sent) {
    auto& files = it->files;
    // Older entries of that name go first; otherwise a former state would remain and a file
    // changed back to it would be taken as already sent.
    files.erase(std::remove_if(files.begin(), files.end(), [&](const SentFile& f) { return f.name == file.name; }),
                files.end());
    files.push_back(file);
  }
}

namespace {
// The blank or dash after three digits tells a server reply from other output: "550 No such file"
// matches, "4096 bytes" does not. A dash marks the first line of a longer reply.
bool IsReply(std::string_view line, char first) {
  return line.size() >= 4 && line[0] == first && std::isdigit(static_cast<unsigned char>(line[1])) &&
         std::isdigit(static_cast<unsigned char>(line[2])) && (line[3] == ' ' || line[3] == '-');
}
bool IsRefusal(std::string_view line) { return IsReply(line, '4') || IsReply(line, '5'); }
// The client's own complaints carry its program name ("ftp: Can't open ...").
bool IsClientError(std::string_view line) { return core::StartsWith(line, "ftp: ") || core::StartsWith(line, "tnftp: "); }
}  // namespace

// Walks the log with one file open at a time: "local: " opens it, a 226 or 250 closes it as sent,
// and a refusal or client complaint closes it as failed.
ClientOutcome ReadClientLog(std::string_view log) {
  ClientOutcome outcome;
  std::string current;
  bool sending = false;
  auto fail = [&](const std::string& why) {
    outcome.failed.push_back(current);
    // The first reason is kept, since later failures may only follow from it.
    if (outcome.refusal.empty()) outcome.refusal = why;
    sending = false;
  };
  for (const auto& raw : core::Split(log, "\n")) {
    const std::string line = core::TrimRight(raw);
    if (core::StartsWith(line, "Connected to ") || core::StartsWith(line, "220 ")) outcome.connected = true;
    // A login proves the connection, even when no greeting line was recognised.
    if (core::StartsWith(line, "230")) outcome.loggedIn = outcome.connected = true;
    if (core::StartsWith(line, "local: ")) {
      // The next file starts while the last one is still open, so that one never got its answer.
      if (sending) fail("no answer from the server");
      const size_t remote = line.find(" remote: ");
      // The 7 skips "local: ". In "local: a.htm remote: b.htm" the remote part starts at 12, which
      // leaves 5 characters, "a.htm".
      current = line.substr(7, remote == std::string::npos ? std::string::npos : remote - 7);
      sending = true;
      continue;
    }
    // Replies count only while a file is open. After login, a refused "mkdir" for a folder that
    // already exists is thus passed over and not charged to a file.
    if (sending && (core::StartsWith(line, "226") || core::StartsWith(line, "250"))) {
      outcome.sent.push_back(current);
      sending = false;
    } else if (sending && (IsRefusal(line) || IsClientError(line))) {
      fail(line);
    } else if (!outcome.loggedIn && (core::StartsWith(line, "530") || IsClientError(line)) &&
               outcome.refusal.empty()) {
      outcome.refusal = line;
    }
  }
  // The log can end in the middle of a transfer, and that file counts as failed.
  if (sending) fail("no answer from the server");
  return outcome;
}

core::Status CheckOutcome(const ClientOutcome& outcome, const std::vector<std::string>& expected) {
  // The stages are checked in the order they happen, so a lost connection is reported as such and
  // not as a missing file.
  const std::string why = outcome.refusal.empty() ? std::string("no answer from the server") : outcome.refusal;
  if (!outcome.connected) return core::MakeError(core::ErrorCode::WriteFailed, {}, "could not connect: " + why);
  if (!outcome.loggedIn) return core::MakeError(core::ErrorCode::WriteFailed, {}, "the server refused the login: " + why);
  for (const auto& name : expected) {
    // Looking in sent instead of failed also catches a file the log never mentions. Names must be
    // spelled as in the client's "local: " lines.
    if (std::find(outcome.sent.begin(), outcome.sent.end(), name) != outcome.sent.end()) continue;
    return core::MakeError(core::ErrorCode::WriteFailed, name, "not sent: " + why);
  }
  return {};
}

}  // namespace corvina::project
