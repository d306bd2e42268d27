# The wizard, its questions, the browse dialog and the uninstaller in German,
# the user's language (LANG=de_DE.UTF-8): every page's texts, then an
# installation and its removal.
window "Tarnlink-Setup"
window "Tarnlink"
expect "Willkommen beim Setup-Programm von Tarnlink.  Dieses Programm installiert Tarnlink auf Ihrem Computer." visible
expect "Es wird empfohlen, alle anderen Windows-Programme zu schließen, bevor Sie fortfahren.  Wählen Sie „Abbrechen“, um Setup zu beenden und laufende Programme zu schließen." visible
expect "Klicken Sie auf „Weiter“, um fortzufahren." visible
expect "&Weiter >" visible enabled default
expect "&Abbrechen" visible enabled not-default
expect "README-Datei jetzt anzeigen" hidden unchecked
expect "Tarnlink jetzt starten" hidden unchecked
expect "Klicken Sie auf „Fertig stellen“, um Setup abzuschließen." hidden
click "&Abbrechen"
window "Bestätigen" TMessageForm
expect "&Ja" visible default
expect "&Nein" visible
answer "Bestätigen" "&Nein" "Möchten Sie Setup wirklich abbrechen?"

window "Tarnlink"
click "&Weiter >"
expect "Wählen Sie ein Verzeichnis, in das das Programm installiert werden soll.  Es wird empfohlen, den vorgegebenen Pfad zu verwenden." visible
expect "Um das Verzeichnis zu ändern, klicken Sie auf „Durchsuchen“ und wählen Sie ein neues Verzeichnis." visible
expect " Zielverzeichnis " visible
expect "C:\\Program Files\\Tarnlink" visible
expect "&Durchsuchen" visible enabled
click "&Durchsuchen"
window "Durchsuchen"
expect "Zielverzeichnis auswählen" visible
expect "&Pfad:" visible
expect "&Verzeichnisse:" visible
expect "&Laufwerke:" visible
expect "&OK" visible
expect "A&bbrechen" visible
click "A&bbrechen"
wait-gone "Durchsuchen"

window "Tarnlink"
click "&Weiter >"
answer "Bestätigen" "&Ja" "Das Verzeichnis\r\rC:\\Program Files\\Tarnlink\r\rist nicht vorhanden.  Möchten Sie es erstellen?"
answer "Bestätigen" "&Nein" "Möchten Sie die ersetzten Dateien sichern?"
timeout 120
window "Tarnlink"
expect "Klicken Sie auf „Fertig stellen“, um Setup abzuschließen." visible
timeout 10
expect "Tarnlink wurde erfolgreich auf Ihrem Computer installiert.  Sie können es durch Doppelklicken auf sein Symbol starten." visible
expect "README-Datei jetzt anzeigen" visible unchecked
expect "Tarnlink jetzt starten" visible unchecked
expect "Fertig stellen" visible enabled default
click "Fertig stellen"
wait-exit SetupProg.exe

# The uninstaller speaks the language of whoever removes the product.
start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString
window "Bestätigen" TMessageForm
answer "Bestätigen" "&Ja" "Möchten Sie Tarnlink und alle zugehörigen Komponenten wirklich entfernen?"
window "Information"
expect-text-has id=105 "Tarnlink und alle zugehörigen Komponenten wurden entfernt.\r\n\r\nEntfernt:\r\n"
expect-text-has id=105 "\r\n\r\nWird beim nächsten Start von Windows entfernt:\r\n    C:\\windows\\untarn.exe"
answer "Information" OK
expect-exit 0
