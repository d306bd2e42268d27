# /LANG=fr on the command line of a German user: the wizard and its
# question in French.
window "Installation de Tarnlink"
window "Tarnlink"
expect "Bienvenue dans le programme d’installation de Tarnlink.  Ce programme va installer Tarnlink sur votre ordinateur." visible
expect "&Suivant >" visible enabled default
expect "&Annuler" visible enabled
click "&Annuler"
answer "Confirmation" "&Oui" "Voulez-vous vraiment annuler l’installation ?"
wait-exit SetupProg.exe
