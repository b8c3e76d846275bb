// Another program on the X display that takes the primary selection and the clipboard,
// and answers each request for their text only after DELAY seconds (as a program busy
// or hung does). Says "ready" on its output once it holds both; runs until killed.
//   slow_selection_owner DELAY
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Looks up the atom for `name` and creates it on the server if it does not exist, since the
// only-if-exists flag is 0. It gives XCB_ATOM_NONE when no reply arrives. The reply is allocated
// by xcb and freed here with std::free, which also accepts null.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    // With no argument the delay is 5 seconds; an argument that is not a number makes atoi give 0,
    // so answers then come at once.
    const unsigned delay = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 5;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // Exit code 2 tells the caller that no display could be reached.
    if (xcb_connection_has_error(connection)) return 2;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    // A 1×1 window that is never mapped: it exists only so there is a window to own both
    // selections.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    for (const xcb_atom_t selection : {static_cast<xcb_atom_t>(XCB_ATOM_PRIMARY), atom(connection, "CLIPBOARD")})
        xcb_set_selection_owner(connection, window, selection, XCB_CURRENT_TIME);
    xcb_flush(connection);
    // "ready" is printed only after the flush, so the ownership requests have reached the server
    // before the waiting test reads the word.
    std::puts("ready");
    std::fflush(stdout);

    const std::string text = "texte d'un autre programme";
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        // The mask clears the high bit that marks events delivered through SendEvent.
        if ((event->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
            const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
            ::sleep(delay);
            xcb_selection_notify_event_t notify{};
            notify.response_type = XCB_SELECTION_NOTIFY;
            notify.time = request->time;
            notify.requestor = request->requestor;
            notify.selection = request->selection;
            notify.target = request->target;
            // Property NONE in the notify refuses the request; it stays so for every target other
            // than UTF8_STRING and STRING.
            notify.property = XCB_ATOM_NONE;
            if (request->target == utf8 || request->target == XCB_ATOM_STRING) {
                // A requestor that passes no property gets the text stored under the target atom's
                // name instead.
                const xcb_atom_t property = request->property != XCB_ATOM_NONE ? request->property : request->target;
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, property, request->target,
                                    8, static_cast<uint32_t>(text.size()), text.data());
                notify.property = property;
            }
            // An empty event mask sends the notify to the client that created the requestor
            // window.
            xcb_send_event(connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&notify));
            xcb_flush(connection);
        }
        std::free(event);
    }
    return 0;
}
