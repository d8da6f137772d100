/*
 * Starts a private dbus-daemon, then the AT-SPI bus launcher on it, waits until the launcher owns
 * org.a11y.Bus, and connects to the accessibility bus at the address the launcher reports.
 * LabelTexts finds the process's connections on that bus by process id, walks each one's top-level
 * windows from the application root, and collects the names of objects whose role is "label".
 * Every query goes through Call, and a failed or empty reply reads as nothing found rather than as
 * an error, so the polling loops simply try again.
 */
#include "support/ScreenReader.h"

#include <unistd.h>

#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVariant>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <utility>

#include "support/HostFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr char kLauncher[] = "/usr/libexec/at-spi-bus-launcher";
constexpr char kBusService[] = "org.freedesktop.DBus";
constexpr char kBusPath[] = "/org/freedesktop/DBus";
constexpr char kA11yService[] = "org.a11y.Bus";
constexpr char kApplicationRoot[] = "/org/a11y/atspi/accessible/root";
constexpr char kAccessible[] = "org.a11y.atspi.Accessible";

using Node = std::pair<QString, QString>;  // bus name and object path of an accessible object

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// A method call that never starts a service by its name: a call that came too early would otherwise start
// a second launcher from the bus's service files.
QDBusMessage Call(const std::string& connection, const QString& service, const QString& path,
                  const char* interface, const char* method, const QList<QVariant>& args = {}) {
  QDBusMessage message = QDBusMessage::createMethodCall(service, path, QString::fromLatin1(interface),
                                                        QString::fromLatin1(method));
  message.setArguments(args);
  message.setAutoStartService(false);
  // Blocks for at most 2000 ms; a timeout gives an error message, which Answered rejects.
  return QDBusConnection(Q(connection)).call(message, QDBus::Block, 2000);
}

// An error reply or a reply without arguments counts as no answer, so callers treat it as empty.
bool Answered(const QDBusMessage& reply) {
  return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}

std::string Name(const std::string& connection, const Node& node) {
  const QDBusMessage reply = Call(connection, node.first, node.second, "org.freedesktop.DBus.Properties",
                                  "Get", {QString::fromLatin1(kAccessible), QStringLiteral("Name")});
  if (!Answered(reply)) return {};
  // Properties.Get wraps the value in a variant, which is unwrapped before it becomes text.
  return reply.arguments().at(0).value<QDBusVariant>().variant().toString().toStdString();
}

std::string RoleName(const std::string& connection, const Node& node) {
  const QDBusMessage reply = Call(connection, node.first, node.second, kAccessible, "GetRoleName");
  return Answered(reply) ? reply.arguments().at(0).toString().toStdString() : std::string();
}

std::vector<Node> Children(const std::string& connection, const Node& node) {
  std::vector<Node> children;
  const QDBusMessage reply = Call(connection, node.first, node.second, kAccessible, "GetChildren");
  if (!Answered(reply)) return children;
  // GetChildren answers with an array of (bus name, object path) structures, which are read one by
  // one.
  const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
  list.beginArray();
  while (!list.atEnd()) {
    QString service;
    QDBusObjectPath path;
    list.beginStructure();
    list >> service >> path;
    list.endStructure();
    children.emplace_back(service, path.path());
  }
  list.endArray();
  return children;
}

// Walks depth first, in the order GetChildren gives, so the texts keep their order in the window.
// The call for the window's own children has depth 0, and recursion stops once depth reaches 8, so
// labels down to nine levels below the window are found.
void CollectLabels(const std::string& connection, const Node& node, int depth,
                   std::vector<std::string>& texts) {
  for (const Node& child : Children(connection, node)) {
    if (RoleName(connection, child) == "label") texts.push_back(Name(connection, child));
    if (depth < 8) CollectLabels(connection, child, depth + 1, texts);
  }
}

// The unique names on the bus of the connections the process made.
std::vector<QString> ConnectionsOf(const std::string& connection, pid_t pid) {
  std::vector<QString> names;
  const QDBusMessage list = Call(connection, Q(kBusService), Q(kBusPath), kBusService, "ListNames");
  if (!Answered(list)) return names;
  for (const QString& name : list.arguments().at(0).toStringList()) {
    // Well-known names have no leading colon and are skipped. Each unique name is asked for its
    // process id, one call per name.
    if (!name.startsWith(':')) continue;
    const QDBusMessage owner =
        Call(connection, Q(kBusService), Q(kBusPath), kBusService, "GetConnectionUnixProcessID", {name});
    if (Answered(owner) && owner.arguments().at(0).toUInt() == static_cast<uint>(pid)) names.push_back(name);
  }
  return names;
}

std::string ConnectionName(const char* bus) {
  // The counter gives each connection of this process a name of its own, so two readers alive at
  // once do not share a Qt connection.
  static std::atomic<int> count{0};
  return "kv-screen-reader-" + std::to_string(getpid()) + "-" + std::to_string(count++) + "-" + bus;
}

}  // namespace

ScreenReader::ScreenReader(const fs::path& folder) : folder_(folder) {
  // The check comes first, so a host without the launcher fails with a message that names the
  // package instead of a bus timeout.
  if (access(kLauncher, X_OK) != 0)
    throw std::runtime_error(std::string("no ") + kLauncher + ": the package at-spi2-core is not installed");
  fs::create_directories(folder_ / "runtime");
  fs::permissions(folder_ / "runtime", fs::perms::owner_all);

  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("cannot create a pipe for the session bus");
  try {
    sessionBus_.Start(
        {"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + (folder_ / "session-bus").string(),
         "--print-address=" + std::to_string(fds[1])},
        {"PATH=/usr/local/bin:/usr/bin:/bin"}, (folder_ / "session-bus.log").string(), fds[1]);
  } catch (...) {
    // When the daemon cannot be started, both ends of the pipe are closed before the exception
    // passes on.
    close(fds[0]);
    close(fds[1]);
    throw;
  }
  // The daemon now holds the write end, so the parent closes its own copy; while that copy stayed
  // open, the pipe could never report end of file.
  close(fds[1]);
  // The bus daemon writes its address there once it takes connections.
  sessionAddress_ = ReadPipe(fds[0], std::chrono::seconds(10), true).value_or("");
  close(fds[0]);
  // An empty address means the daemon wrote nothing within ten seconds, and its log goes into the
  // message.
  if (sessionAddress_.empty())
    throw std::runtime_error("the session bus did not start; its log:\n" +
                             ReadHostText(folder_ / "session-bus.log"));
  sessionName_ = ConnectionName("session");
  if (!QDBusConnection::connectToBus(Q(sessionAddress_), Q(sessionName_)).isConnected())
    throw std::runtime_error("cannot connect to the session bus at " + sessionAddress_);

  // The launcher says that assistive technology is on (--a11y=1), so the programs publish their controls.
  launcher_.Start({kLauncher, "--launch-immediately", "--a11y=1"},
                  {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + folder_.string(),
                   "XDG_RUNTIME_DIR=" + (folder_ / "runtime").string(), Variable()},
                  (folder_ / "launcher.log").string());
  // Polls every 20 ms for up to ten seconds until the launcher owns org.a11y.Bus. Once it does,
  // GetAddress is asked just once and the loop ends either way, so an unanswered call leaves the
  // address empty.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    const QDBusMessage owned =
        Call(sessionName_, Q(kBusService), Q(kBusPath), kBusService, "NameHasOwner", {Q(kA11yService)});
    if (Answered(owned) && owned.arguments().at(0).toBool()) {
      const QDBusMessage address =
          Call(sessionName_, Q(kA11yService), "/org/a11y/bus", kA11yService, "GetAddress");
      if (Answered(address)) a11yAddress_ = address.arguments().at(0).toString().toStdString();
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (a11yAddress_.empty())
    throw std::runtime_error("the accessibility bus did not start; the launcher's log:\n" +
                             ReadHostText(folder_ / "launcher.log"));
  a11yName_ = ConnectionName("a11y");
  if (!QDBusConnection::connectToBus(Q(a11yAddress_), Q(a11yName_)).isConnected())
    throw std::runtime_error("cannot connect to the accessibility bus at " + a11yAddress_);
}

ScreenReader::~ScreenReader() {
  // The Qt connections are dropped before the processes stop, the accessibility one first.
  if (!a11yName_.empty()) QDBusConnection::disconnectFromBus(Q(a11yName_));
  if (!sessionName_.empty()) QDBusConnection::disconnectFromBus(Q(sessionName_));
  // The launcher's process group holds the accessibility bus and the registry that bus started.
  launcher_.Stop(std::chrono::seconds(2));
  // The session bus stops after the launcher, which was started on it.
  sessionBus_.Stop(std::chrono::seconds(2));
}

std::string ScreenReader::Variable() const {
  return "DBUS_SESSION_BUS_ADDRESS=" + sessionAddress_;
}

std::vector<std::string> ScreenReader::LabelTexts(pid_t pid, const std::string& title,
                                                  std::chrono::milliseconds timeout) const {
  // Each pass starts again from the process's current connections, so an application that connects
  // late is found in a later pass.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::string shown;
    for (const QString& application : ConnectionsOf(a11yName_, pid)) {
      for (const Node& window : Children(a11yName_, {application, Q(kApplicationRoot)})) {
        const std::string name = Name(a11yName_, window);
        // Every window name seen in this pass is kept for the error message; only the names from
        // the last pass are reported.
        shown += " \"" + name + "\"";
        if (name != title) continue;
        std::vector<std::string> texts;
        CollectLabels(a11yName_, window, 0, texts);
        // A window with the right title but no label yet does not end the search; the next window
        // or the next pass is tried.
        if (!texts.empty()) return texts;
      }
    }
    if (std::chrono::steady_clock::now() >= deadline)
      throw std::runtime_error("the process " + std::to_string(pid) + " showed no window \"" + title +
                               "\" with a label on the accessibility bus; its windows there:" +
                               (shown.empty() ? std::string(" none") : shown));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}
