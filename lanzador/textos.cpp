#include "textos.hpp"

#include "letras_juego.hpp"

#include <array>
#include <map>
#include <utility>

namespace lanz {

namespace {

Textos ingles() {
    return {
        .boton_jugar = "Play",
        .boton_mods = "Mods",
        .boton_opciones = "Options",
        .boton_salir = "Quit",
        .boton_volver = "Back",
        .etiqueta_modo = "Mode",
        .valor_rendimiento = "Performance",
        .valor_normal = "Normal",
        .etiqueta_vsync = "VSync",
        .valor_si = "On",
        .valor_no = "Off",
        .boton_controles = "Controls",
        .pulsa_tecla = "Press a key... (Esc: cancel)",
        .sin_mods = "No mods in the mods folder",
        .cambios_al_jugar = "Changes apply when you play",
        .guardado = "Saved",
        .no_guardado = "Saving failed",
        .boton_restablecer = "Reset controls",
        .etiqueta_idioma = "Language",
        .etiqueta_voces = "Voices",
        .etiqueta_pantalla = "Screen",
        .valor_ventana = "Window",
        .valor_completa = "Fullscreen",
        .etiqueta_tamano = "Size",
        .etiqueta_disposicion = "Layout",
        .valor_vertical = "Vertical",
        .valor_horizontal = "Horizontal",
        .etiqueta_escalado = "Scaling",
        .valor_llenar = "Fill",
        .valor_entero = "Integer",
        .ayuda_mods = "Enter or click: mod information",
        .sin_descripcion = "This mod has no description.",
        .boton_activar = "Turn on",
        .boton_desactivar = "Turn off",
        .estado_activado = "Status: on",
        .estado_desactivado = "Status: off",
        .jugar_red = "Play over network",
        .etiqueta_jugador = "Player",
        .valor_anfitrion = "1 (host)",
        .valor_invitado = "2 (guest)",
        .etiqueta_ip = "Other PC's IP",
        .valor_sin_poner = "not set",
        .etiqueta_puerto = "Port",
        .boton_conectar = "Connect and play",
        .ayuda_red = "Same network or Radmin VPN / ZeroTier. Firewall: Allow",
        .escribe_ip = "Type the IP and press Enter",
        .falta_ip = "The other PC's IP is missing",
        .nombre_no_cabe = "Rename its folder: no # first, no blank last",
        .nombre_no_carpeta = "Rename its folder: no \\, / or : in it",
        .ayuda_orden = "PgUp/PgDn: load order",
        .conflictos = "Against the other active mods:",
        .sin_conflictos = "No conflicts.",
        .gana_a = "Wins over",
        .pierde_ante = "Loses to",
        .conflicto_archivo = "file",
        .conflicto_pieza = "piece",
        .conflicto_bytes = "bytes",
        .conflicto_de = "of",
        .fondo_ficha = "card background",
        .fondo_entrenamiento = "training background",
        .y_mas = "... and {} more",
        .mods_recargados = "Mod list changed on disk: reloaded",
        .carpeta_ilegible = "Could not read the folder",
        .problemas = "Problems:",
        .leyenda_problemas = "!: has problems",
        .boton_instalar = "Install mod...",
        .boton_quitar = "Remove",
        .boton_reemplazar = "Replace",
        .boton_ambos = "Keep both",
        .boton_cancelar = "Cancel",
        .pregunta_reemplazar = "A mod folder named \"{}\" is already there. Replace it (the old one is kept in datos/mods_anteriores) or keep both?",
        .pregunta_quitar = "Remove \"{}\"? Its folder is moved to datos/mods_anteriores.",
        .instalando = "Installing {}...",
        .instalado = "Installed: {}",
        .no_instalado = "Not installed: {}",
        .instalacion_cancelada = "Install cancelled",
        .quitado = "Removed: {}",
        .no_quitado = "Not removed: {}",
        .sin_dialogo = "No file dialog: {}",
        .motivos_instalar = {"", "not an archive it can read", "damaged archive", "encrypted archive",
                             "an absolute path in it", "a path with .. in it", "a drive letter in a path",
                             "a name no folder can have", "a path too long", "a link in it", "a device in it",
                             "too many files", "too large", "unpacks to far more than its size",
                             "no mod in it (no mod.txt, no game data)", "could not write", "cancelled"},
        .botones_ds = {"A", "B", "Select", "Start", "Right", "Left", "Up", "Down", "R", "L", "X", "Y"},
    };
}

Textos espanol() {
    return {
        .boton_jugar = "Jugar",
        .boton_mods = "Mods",
        .boton_opciones = "Opciones",
        .boton_salir = "Salir",
        .boton_volver = "Volver",
        .etiqueta_modo = "Modo",
        .valor_rendimiento = "Rendimiento",
        .valor_normal = "Normal",
        .etiqueta_vsync = "VSync",
        .valor_si = "Sí",
        .valor_no = "No",
        .boton_controles = "Controles",
        .pulsa_tecla = "Pulsa una tecla... (Esc: cancelar)",
        .sin_mods = "No hay mods en la carpeta mods",
        .cambios_al_jugar = "Los cambios se aplican al jugar",
        .guardado = "Guardado",
        .no_guardado = "No se pudo guardar",
        .boton_restablecer = "Restablecer controles",
        .etiqueta_idioma = "Idioma",
        .etiqueta_voces = "Voces",
        .etiqueta_pantalla = "Pantalla",
        .valor_ventana = "Ventana",
        .valor_completa = "Completa",
        .etiqueta_tamano = "Tamaño",
        .etiqueta_disposicion = "Disposición",
        .valor_vertical = "Vertical",
        .valor_horizontal = "Horizontal",
        .etiqueta_escalado = "Escalado",
        .valor_llenar = "Llenar",
        .valor_entero = "Entero",
        .ayuda_mods = "Intro o clic: información del mod",
        .sin_descripcion = "Este mod no tiene descripción.",
        .boton_activar = "Activar",
        .boton_desactivar = "Desactivar",
        .estado_activado = "Estado: activado",
        .estado_desactivado = "Estado: desactivado",
        .jugar_red = "Jugar en red",
        .etiqueta_jugador = "Jugador",
        .valor_anfitrion = "1 (anfitrión)",
        .valor_invitado = "2 (invitado)",
        .etiqueta_ip = "IP del otro PC",
        .valor_sin_poner = "sin poner",
        .etiqueta_puerto = "Puerto",
        .boton_conectar = "Conectar y jugar",
        .ayuda_red = "Misma red o Radmin VPN / ZeroTier. Cortafuegos: Permitir",
        .escribe_ip = "Escribe la IP y pulsa Intro",
        .falta_ip = "Falta la IP del otro PC",
        .nombre_no_cabe = "Renombra su carpeta: sin # delante ni blanco al final",
        .nombre_no_carpeta = "Renombra su carpeta: sin \\, / ni :",
        .ayuda_orden = "RePág/AvPág: orden de carga",
        .conflictos = "Frente a los otros mods activos:",
        .sin_conflictos = "Sin conflictos.",
        .gana_a = "Gana a",
        .pierde_ante = "Pierde ante",
        .conflicto_archivo = "archivo",
        .conflicto_pieza = "pieza",
        .conflicto_bytes = "bytes",
        .conflicto_de = "de",
        .fondo_ficha = "fondo de la ficha",
        .fondo_entrenamiento = "fondo del entrenamiento",
        .y_mas = "... y {} más",
        .mods_recargados = "La lista de mods cambió en el disco: recargada",
        .carpeta_ilegible = "No se pudo leer la carpeta",
        .problemas = "Problemas:",
        .leyenda_problemas = "!: tiene problemas",
        .boton_instalar = "Instalar mod...",
        .boton_quitar = "Quitar",
        .boton_reemplazar = "Reemplazar",
        .boton_ambos = "Conservar ambos",
        .boton_cancelar = "Cancelar",
        .pregunta_reemplazar = "Ya hay una carpeta de mod llamada \"{}\". ¿Reemplazarla (la anterior se guarda en datos/mods_anteriores) o conservar ambas?",
        .pregunta_quitar = "¿Quitar \"{}\"? Su carpeta se mueve a datos/mods_anteriores.",
        .instalando = "Instalando {}...",
        .instalado = "Instalado: {}",
        .no_instalado = "No se instaló: {}",
        .instalacion_cancelada = "Instalación cancelada",
        .quitado = "Quitado: {}",
        .no_quitado = "No se quitó: {}",
        .sin_dialogo = "No hay diálogo de archivos: {}",
        .motivos_instalar = {"", "no es un archivo comprimido legible", "archivo dañado", "archivo cifrado",
                             "contiene una ruta absoluta", "contiene una ruta con ..", "letra de unidad en una ruta",
                             "un nombre que ninguna carpeta admite", "una ruta demasiado larga", "contiene un enlace",
                             "contiene un dispositivo", "demasiados archivos", "demasiado grande",
                             "se descomprime en mucho más de lo que ocupa", "no hay ningún mod (ni mod.txt ni datos del juego)",
                             "no se pudo escribir", "cancelada"},
        .botones_ds = {"A", "B", "Select", "Start", "Derecha", "Izquierda", "Arriba", "Abajo", "R", "L", "X", "Y"},
    };
}

}  // namespace

Textos textos_para(const std::string& codigo) { return codigo == "es" ? espanol() : ingles(); }

std::string nombre_idioma(const std::string& codigo, const std::string& interfaz) {
    struct Nombres {
        std::string es, en;
    };
    static const std::map<std::string, Nombres> kNombres = {
        {"en", {"Inglés", "English"}},   {"es", {"Español", "Spanish"}}, {"fr", {"Francés", "French"}},
        {"ge", {"Alemán", "German"}},    {"de", {"Alemán", "German"}},   {"it", {"Italiano", "Italian"}},
        {"jp", {"Japonés", "Japanese"}}, {"ja", {"Japonés", "Japanese"}},
    };
    const auto it = kNombres.find(codigo);
    if (it == kNombres.end()) return codigo;
    return interfaz == "es" ? it->second.es : it->second.en;
}

std::string cortar(std::string texto, std::size_t largo) {
    if (texto.size() <= largo) return texto;
    while (largo > 0 && (static_cast<unsigned char>(texto[largo]) & 0xC0) == 0x80) --largo;
    texto.resize(largo);
    return texto;
}

std::string juego(const std::string& texto) {
    std::string r;
    r.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size();) {
        const auto b0 = static_cast<unsigned char>(texto[i]);
        const bool hay_dos = i + 1 < texto.size();
        const auto b1 = hay_dos ? static_cast<unsigned char>(texto[i + 1]) : 0;
        bool hallada = false;
        // Searched in the table's order; only these exact byte pairs survive.
        for (const kv::LetraJuego& l : kv::kLetrasJuego) {
            if (hay_dos && l.b0 == b0 && l.b1 == b1) {
                r += static_cast<char>(l.codigo);
                hallada = true;
                break;
            }
        }
        if (hallada) {
            i += 2;
            continue;
        }
        if (b0 < 0x80) r += static_cast<char>(b0);
        ++i;
    }
    return r;
}

}  // namespace lanz
