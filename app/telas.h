#pragma once
// The screens this build of the program has, registered under their class
// names so that the main menu shows and opens their entries.
void RegistrarTelasDoPrograma();
