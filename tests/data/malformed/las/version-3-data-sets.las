~Version
 VERS.  3.0 : CWLS LOG ASCII STANDARD - VERSION 3.0
 WRAP.  NO  :
 DLM .  COMMA :
~Well
 WELL.  W1 :
 NULL.  -999.25 :
~Log_Definition
 DEPT.M : DEPTH
 GR  .API : GAMMA RAY
~Log_Data | Log_Definition
1000.0, 50.0
1001.0, 55.5
~Core_Definition
 CDEP.M : CORE DEPTH
~Core_Data | Core_Definition
1000.5
