/* arrastrar_x VENTANA RUTA...: drags files onto X window VENTANA and drops
 * them, speaking the X drag-and-drop protocol (XDND 5) as a file manager
 * does: Enter, Position, the target's Status, Drop, then the selection's
 * text/uri-list handed over on request, until the target says Finished.
 * Ends with 0 once the target has taken the drop, 1 when it refused it,
 * 2 when it did not answer within ten seconds. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static Display* d;
static Window fuente, destino;

static Atom atomo(const char* nombre) { return XInternAtom(d, nombre, False); }

static void mensaje(const char* tipo, long l1, long l2, long l3, long l4) {
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.display = d;
    e.xclient.window = destino;
    e.xclient.message_type = atomo(tipo);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)fuente;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(d, destino, False, NoEventMask, &e);
    XFlush(d);
}

/* "file://" and the path, every byte but the unreserved ones as %XX. */
static void anadir_uri(char* lista, size_t capacidad, const char* ruta) {
    size_t n = strlen(lista);
    n += (size_t)snprintf(lista + n, capacidad - n, "file://");
    for (const unsigned char* p = (const unsigned char*)ruta; *p && n + 4 < capacidad; ++p) {
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || strchr("/-_.~", *p))
            lista[n++] = (char)*p;
        else
            n += (size_t)snprintf(lista + n, capacidad - n, "%%%02X", *p);
    }
    snprintf(lista + n, capacidad - n, "\r\n");
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "uso: arrastrar_x VENTANA RUTA...\n");
        return 2;
    }
    d = XOpenDisplay(NULL);
    if (!d) return 2;
    destino = (Window)strtoul(argv[1], NULL, 0);
    const Window raiz = DefaultRootWindow(d);
    fuente = XCreateSimpleWindow(d, raiz, 0, 0, 1, 1, 0, 0, 0);
    static char lista[65536];
    for (int i = 2; i < argc; ++i) anadir_uri(lista, sizeof lista, argv[i]);

    const Atom seleccion = atomo("XdndSelection"), uris = atomo("text/uri-list");
    XSetSelectionOwner(d, seleccion, fuente, CurrentTime);

    /* Over the middle of the window, as the pointer would be. */
    XWindowAttributes atr;
    XGetWindowAttributes(d, destino, &atr);
    int x, y;
    Window hijo;
    XTranslateCoordinates(d, destino, raiz, atr.width / 2, atr.height / 2, &x, &y, &hijo);

    mensaje("XdndEnter", 5L << 24, (long)uris, None, None);
    mensaje("XdndPosition", 0, ((long)x << 16) | (y & 0xFFFF), CurrentTime, (long)atomo("XdndActionCopy"));

    const time_t limite = time(NULL) + 10;
    struct pollfd pfd = {ConnectionNumber(d), POLLIN, 0};
    while (time(NULL) < limite) {
        if (!XPending(d)) {
            poll(&pfd, 1, 100);
            continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == ClientMessage && e.xclient.message_type == atomo("XdndStatus")) {
            if (!(e.xclient.data.l[1] & 1)) {
                mensaje("XdndLeave", 0, 0, 0, 0);
                fprintf(stderr, "arrastrar_x: the window refused the drop\n");
                return 1;
            }
            mensaje("XdndDrop", 0, CurrentTime, 0, 0);
        } else if (e.type == SelectionRequest) {
            XSelectionRequestEvent* r = &e.xselectionrequest;
            XEvent respuesta;
            memset(&respuesta, 0, sizeof respuesta);
            respuesta.xselection.type = SelectionNotify;
            respuesta.xselection.display = d;
            respuesta.xselection.requestor = r->requestor;
            respuesta.xselection.selection = r->selection;
            respuesta.xselection.target = r->target;
            respuesta.xselection.time = r->time;
            respuesta.xselection.property = None;
            if (r->target == uris && r->property != None) {
                XChangeProperty(d, r->requestor, r->property, uris, 8, PropModeReplace, (unsigned char*)lista,
                                (int)strlen(lista));
                respuesta.xselection.property = r->property;
            }
            XSendEvent(d, r->requestor, False, NoEventMask, &respuesta);
            XFlush(d);
        } else if (e.type == ClientMessage && e.xclient.message_type == atomo("XdndFinished")) {
            return 0;
        }
    }
    fprintf(stderr, "arrastrar_x: no answer from the window\n");
    return 2;
}
