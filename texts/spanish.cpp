// The Spanish texts.
#include "texts/text_table.h"

namespace texts {
namespace {
using enum TextId;
// Provides the Spanish wording for the same 66 keys and makes the constant table kSpanish out of
// it. A question carries an opening ¿ where the question itself starts, which may be in the middle
// of a text: in CreateDirectoryQuestion it follows the statement that the folder does not exist.
// The control characters in that entry and in NothingRemoved are part of the message and set %1
// apart from the sentence. Siguiente, Cancelar, Examinar and Finalizar inside sentences repeat
// button captions, so a new caption means new sentences too.
constexpr TextEntry kEntries[] = {
    {SetupCaption, "Instalación"},
    {MainCaption, "Instalación de %1"},
    {Next, "&Siguiente >"},
    {Cancel, "&Cancelar"},
    {Finish, "Finalizar"},
    {Welcome,
     "Bienvenido al programa de instalación de %1.  Este programa instalará %1 en su equipo."},
    {CloseOtherPrograms,
     "Se recomienda cerrar todos los demás programas de Windows antes de continuar.  "
     "Seleccione Cancelar para salir y cierre los programas que estén en ejecución."},
    {ClickNext, "Haga clic en Siguiente para continuar."},
    {CredentialsPrompt, "Escriba su nombre de usuario y su contraseña para el servidor FTP de %1."},
    {Username, "Nombre de usuario:"},
    {Password, "Contraseña:"},
    {SelectDirectory,
     "Seleccione la carpeta en la que desea instalar el programa.  "
     "Se recomienda usar la ruta predeterminada."},
    {ChangeDirectory,
     "Para cambiar la carpeta, haga clic en Examinar y seleccione una carpeta nueva."},
    {DestinationGroup, " Carpeta de destino "},
    {Browse, "&Examinar"},
    {Installed,
     "%1 se ha instalado correctamente en su equipo.  "
     "Puede ejecutarlo haciendo doble clic en su icono."},
    {ViewReadme, "Ver ahora el archivo README"},
    {RunProgram, "Ejecutar %1 ahora"},
    {ClickFinish, "Haga clic en Finalizar para completar la instalación."},
    {SelectDestination, "Seleccione la carpeta de destino"},

    {CreateDirectoryQuestion, "La carpeta:\r\r%1\r\rno existe.  ¿Desea crearla?"},
    {BackupQuestion, "¿Desea guardar una copia de los archivos reemplazados?"},
    {CancelSetupQuestion, "¿Seguro que desea cancelar la instalación?"},
    {NewerVersionQuestion,
     "%1 %2 está instalado, una versión más reciente que la de este programa de instalación "
     "(%3). ¿Desea instalar %3 encima?"},

    {CopyingFiles, "Copiando archivos"},
    {CreatingRegistryEntries, "Creando entradas del Registro..."},
    {PuttingBack, "Deshaciendo los cambios de la instalación..."},
    {CouldNotPutBack, "La instalación no pudo dejarlo todo como estaba:"},

    {BrowseCaption, "Examinar"},
    {PathLabel, "&Ruta:"},
    {DirectoriesLabel, "&Carpetas:"},
    {DrivesLabel, "&Unidades:"},
    {BrowseOk, "&Aceptar"},
    {BrowseCancel, "Ca&ncelar"},
    {UnableToAccess, "No se puede acceder a %1"},

    {ConfirmCaption, "Confirmar"},
    {ErrorCaption, "Error"},
    {WarningCaption, "Advertencia"},
    {InformationCaption, "Información"},
    {Yes, "&Sí"},
    {No, "&No"},
    {CancelButton, "Cancelar"},
    {OkButton, "Aceptar"},
    {Retry, "&Reintentar"},

    {UninstallCaption, "Desinstalación"},
    {Removing, "Quitando %1..."},
    {RemoveQuestion, "¿Seguro que desea quitar %1 y todos sus componentes?"},
    {RemoveQuestionWithSettings,
     "¿Seguro que desea quitar %1 y todos sus componentes, incluido su archivo %2?"},
    {AlreadyRemoving, "Ya se está quitando %1. Espere a que termine."},
    {NoInstallLog,
     "No se indicó ningún registro de instalación, así que no se puede quitar nada. "
     "Quite el programa desde la lista de programas instalados, que indica su registro de "
     "instalación."},
    {NothingRemoved, "%1\r\n\r\nNo se ha quitado nada."},
    {RemovedAll, "Se han quitado %1 y todos sus componentes."},
    {RemovedExcept, "Se ha quitado %1, excepto lo que se indica a continuación."},
    {CouldNotBeRemoved, "No se pudo quitar:"},
    {KeptForAnotherRun,
     "Se conservan el registro de instalación y la entrada de la lista de programas instalados: "
     "cierre los programas que usan estos archivos y vuelva a quitar %1 para terminar."},
    {RemovedSection, "Quitado:"},
    {RemovedAtRestart, "Se quitará la próxima vez que se inicie Windows:"},
    {RemovedAtLogon, "Se quitará la próxima vez que inicie sesión:"},
    {KeptDirectories, "Conservadas, porque contienen archivos que la instalación no instaló:"},
    {LeftAlone, "Sin cambios, porque no forman parte de esta instalación:"},
    {AndMore, "... y %1 más"},

    {LicenseHeading, "Lea el siguiente contrato de licencia. Debe aceptarlo para continuar."},
    {LicenseAccept, "Acepto"},
    {LicenseDecline, "No acepto"},
    {ReplaceAtRestart, "Reemplazar al re&iniciar"},
    {RestartNeeded,
     "%1 se ha instalado en el equipo.  Debe reiniciar Windows para completar la instalación: los "
     "archivos que estaban en uso se reemplazarán la próxima vez que se inicie."},
};
// Packing happens while compiling, so the program does no work to prepare its Spanish texts at
// start-up. The size comes from the entries as a template argument, because the type of kPacked
// depends on it and a type must be settled at compile time. It counts bytes: with UTF-8 literals,
// ¿, ñ and the accented vowels take two each, so &Sí is 1 + 1 + 2 = 4 bytes before any terminator.
// A longer text changes the type of kPacked, yet the auto here and the plain pointers passed on
// below leave nothing else to adapt.
constexpr auto kPacked = PackTexts<TextBytes(kEntries)>(kEntries);
}  // namespace

// constinit only governs how the variable is initialised and does not make it read-only, so const
// has to be written as well. Passing pointers instead of the array keeps the table's type the same
// for every language, although each packing may have its own size. The entries themselves are used
// only inside constant expressions; what the table refers to is kPacked, which must not be turned
// into a local.
constinit const TextTable kSpanish(kPacked.bytes.data(), kPacked.offsets.data());

}  // namespace texts
