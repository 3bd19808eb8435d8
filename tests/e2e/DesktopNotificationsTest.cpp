// Notifications reach the desktop's notification service over a real session bus (the test runs
// under its own bus, with a notification service of the test's own owning the desktop's name),
// and without a bus the display refuses and the notification is only logged.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/phone/DesktopNotifications.h"
#include "platform/phone/desktop/LibnotifyDisplay.h"

namespace {
// GDBus checks calls against this description, so the argument types of Notify must agree with the
// format string Call unpacks, and the out types with the replies it builds.
constexpr const char* kIntrospection =
    "<node><interface name='org.freedesktop.Notifications'>"
    "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/>"
    "<arg type='i' direction='in'/><arg type='u' direction='out'/></method>"
    "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
    "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
    "<method name='GetServerInformation'><arg type='s' direction='out'/>"
    "<arg type='s' direction='out'/><arg type='s' direction='out'/><arg type='s' direction='out'/>"
    "</method></interface></node>";

// A notification service on the session bus, on a thread of its own: it keeps what it is shown.
class NotificationService {
 public:
  // Waits up to 5 seconds (500 sleeps of 10 ms) for the thread to get the bus name. A timeout is
  // not reported here, so a test has to check owned() before it relies on the service.
  NotificationService() {
    thread_ = std::thread([this] { Run(); });
    for (int i = 0; i < 500 && !owned_; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Run blocks in the main loop, so the loop has to be told to quit before the join can return.
  // With no bus connection loop_ stays null and Run ends by itself.
  ~NotificationService() {
    if (loop_) g_main_loop_quit(loop_);
    thread_.join();
  }
  bool owned() const { return owned_; }
  // Returns a copy made under the lock, because Call appends from the service's thread while the
  // test reads.
  std::vector<std::string> shown() {
    std::lock_guard<std::mutex> lock(mutex_);
    return shown_;
  }
  int closed() const { return closed_; }

 private:
  static void Call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                   GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    // The last argument is the `this` that Run handed over when registering the object.
    auto* s = static_cast<NotificationService*>(self);
    const std::string name = method;
    if (name == "Notify") {
      const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
      guint32 replaces = 0;
      // The "&s" formats lend pointers into `parameters`, so nothing is freed here and the text is
      // copied into a std::string below. The null targets skip the actions, the hints and the
      // timeout.
      g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body,
                    nullptr, nullptr, nullptr);
      {
        std::lock_guard<std::mutex> lock(s->mutex_);
        s->shown_.push_back(std::string(app) + ": " + summary + " / " + body);
      }
      // Ids count up from 1, since the notification protocol does not allow 0 as an id. Only the
      // service's thread touches next_, so it needs no lock.
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", ++s->next_));
    } else if (name == "CloseNotification") {
      // Counts each close request without looking at its id.
      ++s->closed_;
      g_dbus_method_invocation_return_value(invocation, nullptr);
    } else if (name == "GetCapabilities") {
      const gchar* caps[] = {"body", nullptr};
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
    } else {
      // GetServerInformation is the one described method left for this branch, and its reply must
      // be four strings.
      g_dbus_method_invocation_return_value(invocation,
                                            g_variant_new("(ssss)", "test", "test", "1", "1.2"));
    }
  }
  void Run() {
    // GDBus delivers an object's calls in the context that was the thread's default at
    // registration. The private context is therefore pushed before connecting, so that Call runs
    // on this thread.
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    // Opens a connection of its own instead of the process-wide shared one, which keeps the
    // service a separate peer on the bus from a client in the same process.
    GDBusConnection* bus =
        address
            ? g_dbus_connection_new_for_address_sync(
                  address,
                  static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                  nullptr, nullptr, nullptr)
            : nullptr;
    g_free(address);
    if (bus) {
      GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
      static const GDBusInterfaceVTable vtable = {&NotificationService::Call, nullptr, nullptr, {}};
      // The object is registered before the name is requested, so a client that finds the name
      // also finds the object behind it.
      g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", info->interfaces[0],
                                        &vtable, this, nullptr, nullptr);
      GVariant* reply = g_dbus_connection_call_sync(
          bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
          "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u), nullptr,
          G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
      if (reply) {
        owned_ = true;
        g_variant_unref(reply);
      }
      // The loop must use the context pushed above; a loop on the global default context would not
      // dispatch this object's calls.
      loop_ = g_main_loop_new(context, FALSE);
      // Blocks until the destructor quits the loop; without the name it goes straight on to the
      // cleanup.
      if (owned_) g_main_loop_run(loop_);
      g_dbus_node_info_unref(info);
      g_object_unref(bus);
    }
    owned_ = owned_.load();
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }

  std::thread thread_;
  // Atomic because the service's thread sets it while the constructor polls it from the test's
  // thread; closed_ is shared the same way.
  std::atomic<bool> owned_{false};
  GMainLoop* loop_ = nullptr;
  std::mutex mutex_;
  std::vector<std::string> shown_;
  std::atomic<int> closed_{0};
  guint32 next_ = 0;
};

// Each notification falls due at tick 100, which is what the Poll values in the tests are measured
// against.
LocalNotifications::Notification Due(const char* title, const char* text) {
  LocalNotifications::Notification n;
  n.title = title;
  n.text = text;
  n.fireTicks = 100;
  return n;
}
}  // namespace

TEST(DesktopNotifications, ADueNotificationReachesTheDesktopsServiceAndIsTakenDownLater) {
  if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) GTEST_SKIP() << "no session bus";
  // Comes before the display, so that the name already has an owner when the first notification is
  // sent.
  NotificationService service;
  ASSERT_TRUE(service.owned());
  LibnotifyDisplay display("Tabletide Zeder");
  DesktopNotifications notifications(&display);
  notifications.Schedule(Due("Your bag is ready!", "Collect your items now!"));
  notifications.Poll(99);
  EXPECT_TRUE(service.shown().empty()) << "not yet due";
  notifications.Poll(100);
  // Read with no wait after Poll, so the text must have reached the service by the time Poll
  // returns. The expected string is the "app: summary / body" form that Call builds.
  EXPECT_EQ(service.shown(), std::vector<std::string>{
                                 "Tabletide Zeder: Your bag is ready! / Collect your items now!"});
  notifications.CancelAll();
  // The close request is handled on the service's thread, so the count is polled for up to 2
  // seconds (200 sleeps of 10 ms).
  for (int i = 0; i < 200 && service.closed() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(service.closed(), 1);
}

TEST(DesktopNotifications, WithoutABusTheNotificationIsOnlyLogged) {
  const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // Copied because the setenv below may invalidate the pointer getenv returned.
  const std::string saved = old ? old : "";
  // Set before the display is created, so that it finds no bus to connect to.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
  LibnotifyDisplay display("Tabletide Zeder");
  EXPECT_FALSE(display.Show("Your bag is ready!", "Collect your items now!", "icon_1"));
  DesktopNotifications notifications(&display);
  notifications.Schedule(Due("Your bag is ready!", "Collect your items now!"));
  notifications.Poll(200);
  // A refused display still uses the notification up: it leaves the pending list and counts as
  // delivered, so a later Poll has nothing to retry.
  EXPECT_TRUE(notifications.pending().empty());
  EXPECT_EQ(notifications.delivered().size(), 1u) << "delivered to the log";
  // The environment belongs to the whole process, so it is put back for later tests. A variable
  // that was missing is removed, not set to "", because the skip check in the test above looks for
  // a null pointer.
  if (old) {
    setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
  } else {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
}
