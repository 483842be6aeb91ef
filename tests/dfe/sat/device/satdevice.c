/* Answers ConsultarSAT as a device that is out of service would. */
#include <stdio.h>

static char resposta[128];

const char *ConsultarSAT(int numeroSessao) {
  snprintf(resposta, sizeof resposta, "%d|08098|SAT bloqueado pelo contribuinte||", numeroSessao);
  return resposta;
}
