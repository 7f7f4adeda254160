"""Stand-in for org.freedesktop.FileManager1 on the session bus: records ShowItems calls.

Usage: file_manager_stand_in.py <log file>; writes "ready" to <log file>.ready once the name is owned.
While a file <log file>.delay holds a number of seconds, answers only after that long (a slow
file manager).
"""
import os
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowItems">
      <arg type="as" name="uris" direction="in"/>
      <arg type="s" name="startup_id" direction="in"/>
    </method>
  </interface>
</node>
"""

log_path = sys.argv[1]


def on_call(conn, sender, path, iface, method, params, invocation):
    uris, _startup = params.unpack()
    with open(log_path, "a", encoding="utf-8") as f:
        for uri in uris:
            f.write(f"{method} {uri}\n")
    delay = 0.0
    if os.path.exists(log_path + ".delay"):
        with open(log_path + ".delay", encoding="utf-8") as f:
            delay = float(f.read().strip() or 0)
    if delay > 0:
        GLib.timeout_add(int(delay * 1000), lambda: invocation.return_value(None) and False)
    else:
        invocation.return_value(None)


def on_bus(conn, name):
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    conn.register_object("/org/freedesktop/FileManager1", node.interfaces[0], on_call, None, None)


def on_name(conn, name):
    with open(log_path + ".ready", "w") as f:
        f.write("ready\n")


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.FileManager1",
                 Gio.BusNameOwnerFlags.NONE, on_bus, on_name, None)
GLib.MainLoop().run()
